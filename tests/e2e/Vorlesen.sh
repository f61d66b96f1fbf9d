#!/bin/bash
# The screen reader Orca reads the fields of the real window: a text field's label and that it is
# read-only, a spin field's label and value. Orca speaks nothing here (no sound device); what it
# would say is in its debug log.
# Call (in a session bus of its own): dbus-run-session -- Vorlesen.sh <Karteiwart> <folder for output>
. "$(dirname "$0")/gemeinsam.sh"

ORCAPID=""
ende() {
    [ -z "$ORCAPID" ] || kill -9 "$ORCAPID" 2>/dev/null || true
    aufraeumen
}
trap ende EXIT

x_starten
zugangsbus_starten
# Orca keeps its settings in the home folder: a fresh one.
export HOME="$ORDNER/heim" XDG_RUNTIME_DIR="$ORDNER/laufzeit"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
programm_starten
FENSTER=$(fenster_abwarten '^Verwaltung$')
sleep 1
xdotool windowfocus --sync "$FENSTER"
taste() { xdotool key --delay 80 "$@"; sleep 0.3; }
tab_bis() {
    for _ in $(seq 40); do
        [ "$($ZUGANG fokus 2>/dev/null | cut -d'|' -f1,2)" = "$1" ] && return
        taste Tab
    done
    fehler "Tab erreicht \"$1\" nicht"
}

# A person, with the keyboard.
taste alt
taste Right
taste Down
taste Return # Person, Erfassen
sleep 0.5
xdotool type --delay 40 1234
taste Tab
xdotool type --delay 40 Muster
tab_bis "spin button|Verwaltungssemester"
taste Up Up Up
taste alt+e
sleep 0.5

PROTOKOLL="$AUSGABE/orca.log"
rm -f "$PROTOKOLL"
orca --replace --debug-file="$PROTOKOLL" >/dev/null 2>&1 &
ORCAPID=$!
for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$PROTOKOLL" 2>/dev/null && break
    kill -0 "$ORCAPID" 2>/dev/null || fehler "Orca endete"
    sleep 0.2
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$PROTOKOLL" || fehler "Orca kam nicht hoch"
sleep 2

# Round the window with Tab (away first, should the focus be on the field already); Orca reads
# every stop on the way.
taste Tab
tab_bis "text|Name"
tab_bis "spin button|Verwaltungssemester"
sleep 2
grep -o "SPEECH OUTPUT: '[^']*'" "$PROTOKOLL" | sed "s/^SPEECH OUTPUT: //" >"$AUSGABE/orca-gesagt.txt" || true
for satz in "'Name read only text.'" "'Verwaltungssemester 3 spin button.'"; do
    grep -qx "$satz" "$AUSGABE/orca-gesagt.txt" ||
        fehler "Orca sagte nicht $satz (siehe $AUSGABE/orca-gesagt.txt)"
done

kill "$ORCAPID" 2>/dev/null || true
sleep 1
kill -9 "$ORCAPID" 2>/dev/null || true
ORCAPID=""
xdotool windowfocus --sync "$FENSTER"
taste alt+s
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
echo "1 passed, 0 failed"
