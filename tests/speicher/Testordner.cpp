/*
 * Each object creates a unique empty folder under TMPDIR, or under /tmp when TMPDIR is unset or
 * empty, and deletes it with everything in it when destroyed. Free helpers read and write whole
 * files as bytes and count the descriptors this process has open.
 */
#include "Testordner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

TTestordner::TTestordner() {
    const char* tmp = std::getenv("TMPDIR");
    std::string muster =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/karteiwart-test-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so muster then holds
    // its real path.
    if (::mkdtemp(muster.data()) == nullptr) {
        throw std::runtime_error("kein Testordner: " + muster);
    }
    pfad_ = muster;
}

TTestordner::~TTestordner() {
    std::error_code fehler;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(pfad_, fehler);
}

std::vector<std::string> TTestordner::eintraege() const {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(pfad_)) {
        namen.push_back(e.path().filename().string());
    }
    // directory_iterator yields names in no fixed order, so sorting lets callers compare lists.
    std::sort(namen.begin(), namen.end());
    return namen;
}

TBytes DateiLesen(const std::string& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    if (!datei) {
        throw std::runtime_error("nicht lesbar: " + pfad);
    }
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

void DateiSchreiben(const std::string& pfad, const TBytes& bytes) {
    std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
    datei.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    // Flushing here reports write errors that would otherwise go unnoticed when the stream closes.
    if (!datei.flush()) {
        throw std::runtime_error("nicht schreibbar: " + pfad);
    }
}

int OffeneDeskriptoren() {
    int anzahl = 0;
    // Counts the entries of /proc/self/fd, which exists only on Linux, one per open descriptor.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) {
        ++anzahl;
    }
    return anzahl;
}
