#pragma once
// Runs part of a test in a child process, for what must not touch the test process itself:
// dropping root's privileges, or mounting a file system in a private mount namespace.

#include <functional>
#include <string>

struct TKindergebnis {
    bool uebersprungen = false; // the child could not set itself up; `bericht` says why
    std::string bericht;        // what the task returned, or why it did not run
};

// Runs `aufgabe` in a child process with root's privileges dropped (user and group
// "nobody"), so that permission bits hold for it. When the tests do not run as root, the
// child simply keeps the user it has. `vorbereiten` runs in the child before privileges are
// dropped (for example to hand a folder to the child's user).
TKindergebnis OhneRootRechte(const std::function<void(unsigned uid, unsigned gid)>& vorbereiten,
                             const std::function<std::string()>& aufgabe);

// Runs `aufgabe` in a child process with a private mount namespace in which `ordner` is a
// fresh tmpfs of `bytes` size. Needs root; otherwise the result is `uebersprungen`.
TKindergebnis MitEigenemTmpfs(const std::string& ordner, unsigned long bytes,
                              const std::function<std::string()>& aufgabe);
