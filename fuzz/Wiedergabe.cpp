// Runs the loader's fuzz target over the committed corpus without libFuzzer, so that every
// input found so far is checked again by the ordinary test run. Any broken invariant aborts.
//   fuzz_laden_wiedergabe KORPUSORDNER...

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    char imSpeicher[] = "/dev/shm/karteiwart-wiedergabe-XXXXXX";
    char aufPlatte[] = "/tmp/karteiwart-wiedergabe-XXXXXX";
    const char* ordner = ::mkdtemp(imSpeicher);
    if (ordner == nullptr) {
        ordner = ::mkdtemp(aufPlatte);
    }
    if (ordner == nullptr || ::setenv("KARTEIWART_FUZZ_ORDNER", ordner, 1) != 0) {
        std::perror("Arbeitsordner");
        return 1;
    }
    LLVMFuzzerInitialize(&argc, &argv);

    std::vector<fs::path> eingaben;
    for (int i = 1; i < argc; ++i) {
        for (const auto& eintrag : fs::directory_iterator(argv[i])) {
            if (eintrag.is_regular_file()) {
                eingaben.push_back(eintrag.path());
            }
        }
    }
    std::sort(eingaben.begin(), eingaben.end());
    for (const auto& pfad : eingaben) {
        std::ifstream datei(pfad, std::ios::binary);
        const std::vector<std::uint8_t> daten(std::istreambuf_iterator<char>(datei), {});
        LLVMFuzzerTestOneInput(daten.data(), daten.size());
    }
    fs::remove_all(ordner);
    std::printf("%zu Eingaben geprüft\n", eingaben.size());
    return eingaben.empty() ? 1 : 0;
}
