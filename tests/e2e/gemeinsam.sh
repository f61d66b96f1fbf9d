# Shared steps of the end-to-end tests: an X server of their own, the program started in a
# fresh folder, waiting for windows, and clean-up that kills whatever is left.
# Sourced by the tests; they are called as: <test> <Karteiwart executable> <folder for output>.

set -eu

PROGRAMM=$(realpath "$1")
mkdir -p "$2"
AUSGABE=$(realpath "$2")
ORDNER=$(mktemp -d)
XPID=""
PPID_KARTEIWART=""
BUSPID=""

aufraeumen() {
    if [ -n "$PPID_KARTEIWART" ] && kill -0 "$PPID_KARTEIWART" 2>/dev/null; then
        kill -9 "$PPID_KARTEIWART" 2>/dev/null || true
    fi
    [ -z "$BUSPID" ] || kill "$BUSPID" 2>/dev/null || true
    if [ -n "$XPID" ]; then
        kill "$XPID" 2>/dev/null || true
        wait "$XPID" 2>/dev/null || true
    fi
    rm -rf "$ORDNER"
}
trap aufraeumen EXIT
trap "exit 1" INT TERM

# The accessibility bus of this session (the test runs in a session bus of its own); Qt
# exposes its tree there without asking whether a screen reader runs. ZUGANG reads it.
zugangsbus_starten() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    BUSPID=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    ZUGANG="/usr/bin/python3 $(dirname "$(realpath "$0")")/zugang.py"
}

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

# Starts Xvfb on a free display and exports DISPLAY. The server counts as up once it answers
# (a server that does not is replaced); it must not reset when that check disconnects, or the
# program would meet it in the middle of its reset.
x_starten() {
    local nummer="$ORDNER/display"
    for _ in 1 2 3 4 5; do
        rm -f "$nummer"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$nummer" 2>/dev/null &
        XPID=$!
        for _ in $(seq 100); do
            [ -s "$nummer" ] && break
            sleep 0.1
        done
        if [ -s "$nummer" ]; then
            export DISPLAY=":$(cat "$nummer")"
            sleep 0.2
            if kill -0 "$XPID" 2>/dev/null && xdpyinfo >/dev/null 2>&1; then
                # A German keyboard map has the umlauts and ß on keys of their own. Without them
                # xdotool lends a key a new meaning for each such character, and a program busy
                # elsewhere can read the key before it has taken in the change: the character
                # is then lost.
                setxkbmap de || fehler "setxkbmap de"
                return
            fi
        fi
        kill "$XPID" 2>/dev/null || true
        wait "$XPID" 2>/dev/null || true
        XPID=""
        sleep 0.$((RANDOM % 9 + 1))
    done
    fehler "Xvfb kam nicht hoch"
}

# Starts the program in the test's folder, in the background.
programm_starten() {
    (cd "$ORDNER/arbeit" && exec "$PROGRAMM") &
    PPID_KARTEIWART=$!
}

# Prints the id of the first window whose name matches the pattern, waiting up to 20 s.
fenster_abwarten() {
    local id=""
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        kill -0 "$PPID_KARTEIWART" 2>/dev/null || fehler "Programm endete, bevor \"$1\" erschien"
        sleep 0.1
    done
    [ -n "$id" ] || fehler "kein Fenster \"$1\""
    echo "$id"
}

# Waits up to 20 s for the program to end and sets RC to its exit code. Not to be called in a
# subshell: only this shell can wait for the program.
ende_abwarten() {
    for _ in $(seq 200); do
        if ! kill -0 "$PPID_KARTEIWART" 2>/dev/null || [ "$(ps -o stat= -p "$PPID_KARTEIWART")" = Z ]; then
            RC=0
            wait "$PPID_KARTEIWART" || RC=$?
            PPID_KARTEIWART=""
            return
        fi
        sleep 0.1
    done
    fehler "Programm endete nicht"
}

# Clicks with the real pointer at a point of the main window's client area (below its menu
# bar, which is what the window is taller than 482 pixels).
klick_in_flaeche() {
    local fenster=$1 x=$2 y=$3
    eval "$(xdotool getwindowgeometry --shell "$fenster")"
    local menue=$((HEIGHT - 482))
    # --sync would wait forever when the pointer is there already
    xdotool mousemove $((X + x)) $((Y + menue + y)) sleep 0.1 click 1
}

mkdir -p "$ORDNER/arbeit"

# Typing and menus in the main window, whose id the test keeps in FENSTER.
tippen() { xdotool type --delay 20 "$1"; }
# Clicks into a field at a point of the client area and replaces its text by typing.
feld() {
    klick_in_flaeche "$FENSTER" "$1" "$2"
    xdotool key ctrl+a BackSpace
    [ -z "$3" ] || tippen "$3"
}
# Opens a menu of the menu bar by its caption's place and chooses its n-th item.
menue() {
    eval "$(xdotool getwindowgeometry --shell "$FENSTER")"
    xdotool mousemove $((X + $1)) $((Y + 9)) sleep 0.1 click 1
    sleep 0.3
    for _ in $(seq "$2"); do xdotool key Down; done
    xdotool key Return
}
# Places of the menu captions "Person" and "Datei" in the menu bar.
PERSON=64
DATEI=25
