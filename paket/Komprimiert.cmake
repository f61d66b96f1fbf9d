# Manual pages and the changelog are installed compressed, as Debian has them.
function(karteiwart_komprimiert quelle ziel ordner)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${ziel}
        COMMAND gzip -9 -n -c ${quelle} > ${CMAKE_CURRENT_BINARY_DIR}/${ziel}
        DEPENDS ${quelle} VERBATIM)
    add_custom_target(komprimiert_${ziel} ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${ziel})
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ziel} DESTINATION ${ordner})
endfunction()
