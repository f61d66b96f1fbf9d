// Benchmark of start-up: the program from its start to its mapped main window, against a bare
// Qt window with eight line edits (leeres_fenster, built beside it with the same flags and Qt).
// Both run alternately on an X server of the benchmark's own (Xvfb) with a session bus of its
// own, each run in a fresh working folder with a fresh home and runtime folder. A run is timed
// from just before the process is started to the moment the server reports the map of a
// top-level window of that process (MapNotify on the root window, the window's _NET_WM_PID
// being the child's); then the child is killed.
//
//   build/bench/start_leistung [runs] [-v]
//
// 15 timed runs of each by default, after one untimed run of each; -v prints every run.
// Prints "start/leeres_fenster <ratio>" of the median times on standard output, the two
// medians, the target and the median processor times on standard error. Run it on an
// otherwise idle machine.

#include "Probesammlung.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Uhr;

constexpr auto wartezeit = std::chrono::seconds(20);

[[noreturn]] void Abbrechen(const std::string& text) {
    std::fprintf(stderr, "start_leistung: %s\n", text.c_str());
    std::exit(1);
}

int Restmillisekunden(Uhr::time_point ende) {
    const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now());
    return rest.count() > 0 ? static_cast<int>(rest.count()) : 0;
}

struct TDienst {
    pid_t pid = -1;
    std::string adresse;
};

// Starts a server that writes its address as one line to file descriptor 3 once it takes
// clients.
TDienst DienstStarten(const char* name, std::vector<const char*> argumente) {
    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0) {
        Abbrechen("pipe: " + std::string(std::strerror(errno)));
    }
    argumente.insert(argumente.begin(), name);
    argumente.push_back(nullptr);
    TDienst dienst;
    dienst.pid = fork();
    if (dienst.pid < 0) {
        Abbrechen("fork: " + std::string(std::strerror(errno)));
    }
    if (dienst.pid == 0) {
        // The server ends with the benchmark, also when that is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (rohr[1] == 3) {
            fcntl(3, F_SETFD, 0);
        } else {
            dup2(rohr[1], 3);
        }
        const int leer = open("/dev/null", O_WRONLY);
        dup2(leer, 1);
        dup2(leer, 2);
        execvp(name, const_cast<char* const*>(argumente.data()));
        _exit(127);
    }
    close(rohr[1]);
    const auto ende = Uhr::now() + wartezeit;
    for (;;) {
        pollfd warten{rohr[0], POLLIN, 0};
        if (poll(&warten, 1, Restmillisekunden(ende)) <= 0) {
            Abbrechen(std::string(name) + " nennt keine Adresse");
        }
        char zeichen = 0;
        if (read(rohr[0], &zeichen, 1) <= 0) {
            Abbrechen(std::string(name) + " startet nicht (ist es installiert?)");
        }
        if (zeichen == '\n') {
            break;
        }
        dienst.adresse += zeichen;
    }
    close(rohr[0]);
    return dienst;
}

void DienstBeenden(const TDienst& dienst) {
    kill(dienst.pid, SIGTERM);
    waitpid(dienst.pid, nullptr, 0);
}

// The environment of a child: the benchmark's own, with the benchmark's display and session
// bus, and a home and a runtime folder of the run's own.
std::vector<std::string> Umgebung(const std::string& anzeige, const std::string& bus,
                                  const fs::path& ordner) {
    std::vector<std::string> umgebung;
    for (char** eintrag = environ; *eintrag != nullptr; ++eintrag) {
        const std::string_view text(*eintrag);
        const std::string_view name = text.substr(0, text.find('='));
        if (name != "DISPLAY" && name != "HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "XAUTHORITY" && name != "DBUS_SESSION_BUS_ADDRESS" &&
            name != "SESSION_MANAGER") {
            umgebung.emplace_back(text);
        }
    }
    umgebung.push_back("DISPLAY=" + anzeige);
    umgebung.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    umgebung.push_back("HOME=" + (ordner / "heim").string());
    umgebung.push_back("XDG_RUNTIME_DIR=" + (ordner / "laufzeit").string());
    return umgebung;
}

bool GehoertZu(Display* x, Window fenster, pid_t pid) {
    static const Atom netWmPid = XInternAtom(x, "_NET_WM_PID", False);
    Atom typ = None;
    int format = 0;
    unsigned long anzahl = 0;
    unsigned long rest = 0;
    unsigned char* daten = nullptr;
    bool ja = false;
    if (XGetWindowProperty(x, fenster, netWmPid, 0, 1, False, XA_CARDINAL, &typ, &format, &anzahl,
                           &rest, &daten) == Success &&
        daten != nullptr) {
        if (typ == XA_CARDINAL && format == 32 && anzahl == 1) {
            ja = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(daten)) == pid;
        }
    }
    if (daten != nullptr) {
        XFree(daten);
    }
    return ja;
}

struct TMessung {
    double sekunden = 0.0;   // from just before the start to the map
    double rechenzeit = 0.0; // the processor time the child had used when it was killed
};

// One start of the program.
TMessung Lauf(Display* x, const std::string& programm, const std::string& anzeige,
              const std::string& bus) {
    std::string vorlage = (fs::temp_directory_path() / "start_leistung.XXXXXX").string();
    if (mkdtemp(vorlage.data()) == nullptr) {
        Abbrechen("mkdtemp: " + std::string(std::strerror(errno)));
    }
    const fs::path ordner = vorlage;
    fs::create_directory(ordner / "arbeit");
    fs::create_directory(ordner / "heim");
    fs::create_directory(ordner / "laufzeit");
    fs::permissions(ordner / "laufzeit", fs::perms::owner_all);

    std::vector<std::string> umgebung = Umgebung(anzeige, bus, ordner);
    std::vector<char*> umgebungszeiger;
    for (std::string& eintrag : umgebung) {
        umgebungszeiger.push_back(eintrag.data());
    }
    umgebungszeiger.push_back(nullptr);
    std::string name = programm;
    char* argumente[] = {name.data(), nullptr};
    const std::string arbeitsordner = (ordner / "arbeit").string();
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_addchdir_np(&aktionen, arbeitsordner.c_str());

    XSync(x, True);
    pid_t pid = -1;
    const auto start = Uhr::now();
    const int fehler =
        posix_spawn(&pid, programm.c_str(), &aktionen, nullptr, argumente, umgebungszeiger.data());
    posix_spawn_file_actions_destroy(&aktionen);
    if (fehler != 0) {
        Abbrechen(programm + ": " + std::strerror(fehler));
    }

    const auto ende = start + wartezeit;
    double sekunden = -1.0;
    while (sekunden < 0.0) {
        while (XPending(x) > 0) {
            XEvent ereignis;
            XNextEvent(x, &ereignis);
            if (ereignis.type == MapNotify && ereignis.xmap.override_redirect == False) {
                const auto abgebildet = Uhr::now();
                if (GehoertZu(x, ereignis.xmap.window, pid)) {
                    sekunden = bench::Sekunden(abgebildet - start);
                    break;
                }
            }
        }
        if (sekunden >= 0.0) {
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Abbrechen(programm + " endete, ohne ein Fenster zu zeigen");
        }
        if (Uhr::now() >= ende) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            Abbrechen(programm + " zeigte binnen 20 s kein Fenster");
        }
        // Wakes at once when the server sends something; the child's end is looked at every
        // 100 ms.
        pollfd warten{ConnectionNumber(x), POLLIN, 0};
        poll(&warten, 1, std::min(100, Restmillisekunden(ende)));
    }

    kill(pid, SIGKILL);
    int status = 0;
    rusage verbrauch{};
    wait4(pid, &status, 0, &verbrauch);
    fs::remove_all(ordner);
    const auto alsSekunden = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return {sekunden, alsSekunden(verbrauch.ru_utime) + alsSekunden(verbrauch.ru_stime)};
}

} // namespace

int main(int argc, char** argv) {
    int laeufe = 15;
    bool ausfuehrlich = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-v") {
            ausfuehrlich = true;
        } else {
            char* rest = nullptr;
            const long zahl = std::strtol(argv[i], &rest, 10);
            if (rest == argv[i] || *rest != '\0' || zahl < 1 || zahl > 1000) {
                Abbrechen("Aufruf: start_leistung [Läufe 1..1000] [-v]");
            }
            laeufe = static_cast<int>(zahl);
        }
    }

    // The two programs lie in the build folder: this one in bench/, the program above it.
    const fs::path hier = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string leer = (hier / "leeres_fenster").string();
    const std::string programm = (hier.parent_path() / "Karteiwart").string();
    for (const std::string& pfad : {leer, programm}) {
        if (access(pfad.c_str(), X_OK) != 0) {
            Abbrechen(pfad + " fehlt; erst bauen");
        }
    }

    TDienst server = DienstStarten("Xvfb", {"-displayfd", "3", "-screen", "0", "1280x1024x24",
                                            "-nolisten", "tcp", "-noreset"});
    server.adresse.insert(0, ":");
    // A desktop has a session bus; without one, libdbus would start one (dbus-launch) in
    // every run.
    const TDienst bus =
        DienstStarten("dbus-daemon", {"--session", "--nofork", "--print-address=3"});
    Display* x = XOpenDisplay(server.adresse.c_str());
    if (x == nullptr) {
        DienstBeenden(bus);
        DienstBeenden(server);
        Abbrechen("keine Verbindung zu " + server.adresse);
    }
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, True);

    // One untimed run of each fills the page cache and the font caches.
    Lauf(x, leer, server.adresse, bus.adresse);
    Lauf(x, programm, server.adresse, bus.adresse);
    std::vector<TMessung> leerLaeufe;
    std::vector<TMessung> startLaeufe;
    for (int i = 0; i < laeufe; ++i) {
        // Alternately first, so that neither gains from following the other.
        const bool leerZuerst = i % 2 == 0;
        for (int seite = 0; seite < 2; ++seite) {
            if ((seite == 0) == leerZuerst) {
                leerLaeufe.push_back(Lauf(x, leer, server.adresse, bus.adresse));
            } else {
                startLaeufe.push_back(Lauf(x, programm, server.adresse, bus.adresse));
            }
        }
        if (ausfuehrlich) {
            std::fprintf(stderr, "    Lauf %2d: Karteiwart %.4f s, leeres Fenster %.4f s\n", i + 1,
                         startLaeufe.back().sekunden, leerLaeufe.back().sekunden);
        }
    }

    XCloseDisplay(x);
    DienstBeenden(bus);
    DienstBeenden(server);

    const auto median = [](const std::vector<TMessung>& laeufe, double TMessung::*wert) {
        std::vector<double> werte;
        for (const TMessung& lauf : laeufe) {
            werte.push_back(lauf.*wert);
        }
        return bench::Median(std::move(werte));
    };
    bench::Ausgeben("start/leeres_fenster", median(startLaeufe, &TMessung::sekunden),
                    median(leerLaeufe, &TMessung::sekunden), "<= 1.2");
    // Less dependent on the machine's load than the time: the processor time used.
    std::fprintf(stderr, "    processor time: %.6g / %.6g\n",
                 median(startLaeufe, &TMessung::rechenzeit),
                 median(leerLaeufe, &TMessung::rechenzeit));
    return 0;
}
