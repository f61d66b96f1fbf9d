/*
 * Runs part of a test in a forked child and reports the outcome through a pipe. The child runs a
 * setup step, such as dropping root's privileges or mounting a private tmpfs. It then runs the
 * task and writes one string: '1' plus a reason if setup failed, otherwise '0' plus the task's
 * result. The parent reads until end of file, waits for the child and turns the string into a
 * TKindergebnis. An empty report or an abnormal exit counts as a failure, not as skipped.
 */
#include "Kindprozess.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr unsigned Niemand = 65534;

// Loops because write may accept only part of the text. On an error or a zero write it stops
// silently, and the parent then sees a shortened or empty report.
void AllesSchreiben(int fd, const std::string& text) {
    std::size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
        if (n <= 0) {
            return;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
}

// The child writes "0" or "1" (skipped) and then its report into the pipe.
TKindergebnis ImKind(const std::function<void(std::string& grund)>& einrichten,
                     const std::function<std::string()>& aufgabe) {
    // A failed pipe or fork marks the result as skipped, with the reason in the report.
    int rohr[2];
    if (::pipe(rohr) != 0) {
        return {true, std::string("pipe: ") + std::strerror(errno)};
    }
    const pid_t kind = ::fork();
    if (kind < 0) {
        return {true, std::string("fork: ") + std::strerror(errno)};
    }
    if (kind == 0) {
        ::close(rohr[0]);
        std::string ausgabe;
        try {
            std::string grund;
            einrichten(grund);
            // The task runs only when setup left no reason. A first character of '1' marks the
            // result as skipped.
            ausgabe = grund.empty() ? "0" + aufgabe() : "1" + grund;
        } catch (const std::exception& e) {
            // An exception is reported as a run, not a skip, so that the test sees it as a
            // failure.
            ausgabe = std::string("0Ausnahme im Kindprozess: ") + e.what();
        }
        AllesSchreiben(rohr[1], ausgabe);
        ::close(rohr[1]);
        ::_exit(0);
    }
    ::close(rohr[1]);
    std::string ausgabe;
    char puffer[4096];
    for (;;) {
        // Reads until end of file, which comes only once the child's write end and the parent's
        // own copy are closed. Reads interrupted by a signal are retried.
        const ssize_t n = ::read(rohr[0], puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        ausgabe.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(rohr[0]);
    int status = 0;
    ::waitpid(kind, &status, 0);
    // A report is trusted only when it is non-empty and the child exited normally with status 0.
    if (ausgabe.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {false, "Kindprozess ohne Bericht beendet, Status " + std::to_string(status)};
    }
    return {ausgabe[0] == '1', ausgabe.substr(1)};
}

} // namespace

TKindergebnis OhneRootRechte(const std::function<void(unsigned uid, unsigned gid)>& vorbereiten,
                             const std::function<std::string()>& aufgabe) {
    return ImKind(
        [&](std::string& grund) {
            // When not running as root, the child keeps its own ids, and `vorbereiten` receives
            // them instead.
            if (::geteuid() != 0) {
                vorbereiten(::getuid(), ::getgid());
                return;
            }
            vorbereiten(Niemand, Niemand);
            // The supplementary groups and the gid must be dropped before the uid, because once
            // the uid is no longer root the other two calls are refused.
            if (::setgroups(0, nullptr) != 0 || ::setgid(Niemand) != 0 || ::setuid(Niemand) != 0) {
                grund = std::string("Rechte nicht abzugeben: ") + std::strerror(errno);
            }
        },
        aufgabe);
}

TKindergebnis MitEigenemTmpfs(const std::string& ordner, unsigned long bytes,
                              const std::function<std::string()>& aufgabe) {
    return ImKind(
        [&](std::string& grund) {
            if (::geteuid() != 0) {
                grund = "ein tmpfs einhängen darf nur root";
                return;
            }
            // A new mount namespace keeps the tmpfs visible only to this child.
            if (::unshare(CLONE_NEWNS) != 0) {
                grund = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
                return;
            }
            // Nothing mounted here may reach the test process or the rest of the system.
            if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0) {
                grund = std::string("mount --make-rprivate /: ") + std::strerror(errno);
                return;
            }
            // The tmpfs size limit, in bytes, is passed as a mount option.
            const std::string optionen = "size=" + std::to_string(bytes);
            if (::mount("karteiwart-test", ordner.c_str(), "tmpfs", 0, optionen.c_str()) != 0) {
                grund = std::string("mount tmpfs: ") + std::strerror(errno);
            }
        },
        aufgabe);
}
