#!/bin/bash
# A whole session with the keyboard alone, checked as a screen reader sees it over the
# accessibility bus (AT-SPI): a person entered with its field of study chosen by the arrow keys,
# an exam, the pair saved, the person found with Enter in the search window, the search window
# closed with Esc. Roles, names and states are read from outside; a focused empty read-only field
# must look different from the unfocused one.
# Call (in a session bus of its own): dbus-run-session -- Zugang.sh <Karteiwart> <folder for output>
. "$(dirname "$0")/gemeinsam.sh"

x_starten
zugangsbus_starten
programm_starten
FENSTER=$(fenster_abwarten '^Verwaltung$')
sleep 1
xdotool windowfocus --sync "$FENSTER"

# Waits up to 10 s until the focused object is "$1" (role|name) and its states hold every word
# of "$2" and none of "$3".
fokus_abwarten() {
    local gesehen=""
    for _ in $(seq 50); do
        gesehen=$($ZUGANG fokus 2>/dev/null || true)
        if [ "${gesehen%|*}" = "$1" ] && zustand_passt "${gesehen##*|}" "$2" "${3:-}"; then
            return
        fi
        sleep 0.2
    done
    fehler "Fokus auf \"$gesehen\" statt \"$1\" ($2)"
}
zustand_passt() {
    local wort noetig verboten
    IFS=, read -ra noetig <<<"$2"
    IFS=, read -ra verboten <<<"$3"
    for wort in "${noetig[@]}"; do [[ ",$1," == *",$wort,"* ]] || return 1; done
    for wort in "${verboten[@]}"; do [[ ",$1," != *",$wort,"* ]] || return 1; done
}
# The states of the object "$1" named "$2" hold every word of "$3" and none of "$4".
zustand_pruefen() {
    local gesehen
    gesehen=$($ZUGANG zustand "$1" "$2") || fehler "kein $1 \"$2\""
    zustand_passt "$gesehen" "$3" "${4:-}" || fehler "$1 \"$2\": $gesehen"
}
text_pruefen() {
    local gesehen
    gesehen=$($ZUGANG text "$1" "$2") || fehler "kein $1 \"$2\""
    [ "$gesehen" = "$3" ] || fehler "$1 \"$2\" zeigt \"$gesehen\" statt \"$3\""
}
taste() { xdotool key --delay 80 "$@"; sleep 0.2; }
# Presses Tab until the focus is on "$1" (role|name), at most 40 times.
tab_bis() {
    for _ in $(seq 40); do
        [ "$($ZUGANG fokus 2>/dev/null | cut -d'|' -f1,2)" = "$1" ] && return
        taste Tab
    done
    fehler "Tab erreicht \"$1\" nicht"
}
# Opens the menu at position $1 of the menu bar with Alt and chooses its item $2.
menue_tasten() {
    taste alt
    for _ in $(seq $(($1 - 1))); do taste Right; done
    taste Down
    for _ in $(seq $(($2 - 1))); do taste Down; done
    taste Return
}

# What a screen reader finds at the start.
$ZUGANG tabelle >"$AUSGABE/zugang-start.txt" || fehler "das Programm ist nicht am Bus"
zustand_pruefen frame Verwaltung active
for knopf in "Vorherige Person" "Nächste Person" "Vorherige Klausur" "Nächste Klausur"; do
    zustand_pruefen "push button" "$knopf" focusable
done
zustand_pruefen heading Anschrift visible
for feld in Name Fachname; do zustand_pruefen text "$feld" "read only" ; done
for feld in Verwaltungssemester Fachsemester; do zustand_pruefen "spin button" "$feld" "read only"; done

# Person: the focus starts in the number field; Tab through the fields, the arrows choose.
menue_tasten 2 1 # Person, Erfassen
fokus_abwarten "text|Matrikelnummer" "editable,focused" "read only"
xdotool type --delay 40 1234
taste Tab
fokus_abwarten "text|Name" "editable" "read only"
xdotool type --delay 40 Muster
taste Tab
xdotool type --delay 40 Max
for _ in 1 2 3 4 5 6; do taste Tab; done # Strasse ... E-Mail, then the radio group
fokus_abwarten "radio button|WI" "checked,focused"
taste Left
taste Left
fokus_abwarten "radio button|MI" "checked,focused"
zustand_pruefen "radio button" WI "" checked
taste Tab
fokus_abwarten "spin button|Verwaltungssemester" "editable,focused" "read only"
taste Up Up Up
text_pruefen "spin button" Verwaltungssemester 3
taste alt+e # Person einfügen
sleep 0.5
zustand_pruefen text Name "read only"
zustand_pruefen "spin button" Verwaltungssemester "read only"

# Exam: the focus starts in the subject field.
menue_tasten 3 1 # Klausur, Klausur erfassen
fokus_abwarten "text|Fachname" "editable,focused" "read only"
xdotool type --delay 40 Mathematik
taste Tab
xdotool type --delay 40 010224
taste Tab
xdotool type --delay 40 095 # three places: "95 " would not be a number
taste Tab # "<" and ">" are disabled: "Klausur einfügen"
fokus_abwarten "push button|Klausur einfügen" "focused"
taste Return
sleep 0.5
zustand_pruefen text Fachname "read only"
text_pruefen text Fachname Mathematik

# A second person, so that the search has something to find.
menue_tasten 2 1
fokus_abwarten "text|Matrikelnummer" "editable,focused"
xdotool type --delay 40 2000
taste Tab
xdotool type --delay 40 Zweite
taste alt+e
sleep 0.5
text_pruefen text Name Zweite

# Save through the file dialog, whose name field has the focus.
ORT="$ORDNER/arbeit"
menue_tasten 1 2 # Datei, Speichern
sleep 1
xdotool type --delay 20 "$ORT/kurs.dat"
taste Return
for _ in $(seq 50); do [ -f "$ORT/kurs.kls" ] && break; sleep 0.1; done
sleep 0.5
[ "$(stat -c %s "$ORT/kurs.dat")" = 408 ] || fehler "kurs.dat hat $(stat -c %s "$ORT/kurs.dat") Bytes"
[ "$(stat -c %s "$ORT/kurs.kls")" = 132 ] || fehler "kurs.kls hat $(stat -c %s "$ORT/kurs.kls") Bytes"
# Person 1234 first: field of study MI (6), Verwaltungssemester 3.
[ "$(od -An -tu1 -j 201 -N 2 "$ORT/kurs.dat" | tr -s ' ')" = " 6 3" ] ||
    fehler "Fachrichtung und Semester: $(od -An -tu1 -j 201 -N 2 "$ORT/kurs.dat")"

# Search with Enter in the number field: a dialog named "Personensuche".
menue_tasten 2 3 # Person, Suchen
SUCHE=$(fenster_abwarten '^Personensuche$')
zustand_pruefen dialog Personensuche active
tab_bis "text|Matrikelnummer:"
fokus_abwarten "text|Matrikelnummer:" "editable,focused"
xdotool type --delay 40 1234
taste Return
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Personensuche$' >/dev/null || break; sleep 0.1; done
text_pruefen text Matrikelnummer 1234
text_pruefen text Fachname Mathematik
zustand_pruefen frame Verwaltung active

# Esc: first it undoes what was typed, then it cancels.
menue_tasten 2 3
SUCHE=$(fenster_abwarten '^Personensuche$')
tab_bis "text|Matrikelnummer:"
taste Home
xdotool type --delay 40 20
text_pruefen text Matrikelnummer: 2034
taste Escape
text_pruefen text Matrikelnummer: 1234
zustand_pruefen dialog Personensuche active
taste Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Personensuche$' >/dev/null || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Personensuche$' >/dev/null && fehler "Esc schloss die Suche nicht"
text_pruefen text Matrikelnummer 1234
zustand_pruefen frame Verwaltung active

# The empty read-only street field, with and without the focus.
tab_bis "text|Strasse/Hausnr."
fokus_abwarten "text|Strasse/Hausnr." "focused,read only"
text_pruefen text Strasse/Hausnr. ""
read -r LX LY LB LH < <($ZUGANG lage text Strasse/Hausnr.)
import -window root -crop "${LB}x${LH}+${LX}+${LY}" +repage "$AUSGABE/zugang-feld-fokus.png"
taste Tab
fokus_abwarten "text|PLZ" "focused"
import -window root -crop "${LB}x${LH}+${LX}+${LY}" +repage "$AUSGABE/zugang-feld-ohne.png"
UNTERSCHIED=$(compare -metric AE "$AUSGABE/zugang-feld-fokus.png" "$AUSGABE/zugang-feld-ohne.png" null: 2>&1 || true)
[ "${UNTERSCHIED%% *}" -gt 0 ] 2>/dev/null || fehler "der Fokus ändert kein Pixel ($UNTERSCHIED)"
echo "Fokusrahmen: $UNTERSCHIED Pixel"
$ZUGANG tabelle >"$AUSGABE/zugang-ende.txt"

taste alt+s # the close button
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
echo "1 passed, 0 failed"
