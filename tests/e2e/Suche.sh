#!/bin/bash
# The search window in a real X window: three persons typed, one found by its number with real
# pointer clicks and keystrokes. While the search window is open the main window's close button
# and close request do nothing; the window manager's close request on the search window acts
# as "&Abbrechen"; the window opens at 485, 391 and afterwards where it was moved; a number not
# in the list gives its message. Which person was found is read from the saved file: the found
# person is deleted and the list saved.
# Call: Suche.sh <Karteiwart> <folder for output> <Schliessanforderung>
. "$(dirname "$0")/gemeinsam.sh"
SCHLIESSANFORDERUNG=$(realpath "$3")

x_starten
programm_starten
FENSTER=$(fenster_abwarten '^Verwaltung$')
sleep 0.5

laeuft() { kill -0 "$PPID_KARTEIWART" 2>/dev/null; }
sichtbar() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
verschwunden_abwarten() {
    for _ in $(seq 100); do
        sichtbar "$1" || return 0
        sleep 0.1
    done
    fehler "\"$1\" ist noch zu sehen"
}
# The search window: opened from the menu, its place checked, clicked at a point of it.
suche_oeffnen() {
    menue $PERSON 3 # Suchen
    SUCHE=$(fenster_abwarten '^Personensuche$')
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$SUCHE")"
    [ "$X,$Y" = "$1" ] || fehler "Suchfenster bei $X,$Y statt $1"
}
klick_in_suche() {
    eval "$(xdotool getwindowgeometry --shell "$SUCHE")"
    xdotool mousemove $((X + $1)) $((Y + $2)) sleep 0.1 click 1
}
NUMMERNFELD="144 34"  # left 128, top 24, 32 x 21
SUCHEN_KNOPF="68 76"  # left 24, top 64, 89 x 25
SCHLIESSEN_KNOPF="517 316"

for person in "1001 Adler Anna" "2002 Berger Bernd" "3003 Conrad Clara"; do
    set -- $person
    menue $PERSON 1 # Erfassen
    feld 120 34 "$1"
    feld 190 98 "$2"
    feld 160 130 "$3"
    xdotool key alt+e
    sleep 0.5
done

# Open: the main window takes no input, neither its close button nor a close request.
suche_oeffnen 485,391
import -window "$SUCHE" "$AUSGABE/suche-offen.png"
klick_in_flaeche "$FENSTER" $SCHLIESSEN_KNOPF
"$SCHLIESSANFORDERUNG" "$FENSTER"
sleep 1
laeuft || fehler "das Programm endete, während das Suchfenster offen war"
sichtbar '^Personensuche$' || fehler "das Suchfenster ging mit dem Hauptfenster zu"
sichtbar '^Verwaltung$' || fehler "das Hauptfenster schloss hinter dem Suchfenster"

klick_in_suche $NUMMERNFELD
xdotool key ctrl+a
tippen 2002
klick_in_suche $SUCHEN_KNOPF
verschwunden_abwarten '^Personensuche$'
sleep 0.3
import -window "$FENSTER" "$AUSGABE/person-gefunden.png"

# The person shown now is deleted; the file must hold the other two.
menue $PERSON 4 # Löschen
sleep 0.3
ORT="$ORDNER/arbeit"
menue $DATEI 2 # Speichern
for _ in $(seq 100); do
    DIALOG=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$FENSTER" | head -1 || true)
    [ -n "$DIALOG" ] && break
    sleep 0.1
done
[ -n "$DIALOG" ] || fehler "kein Dateidialog"
sleep 0.5
xdotool key ctrl+a
tippen "$ORT/kurs.dat"
xdotool key Return
for _ in $(seq 100); do
    [ -f "$ORT/kurs.dat" ] && break
    sleep 0.1
done
sleep 0.5
[ "$(stat -c %s "$ORT/kurs.dat")" = 408 ] || fehler "kurs.dat hat $(stat -c %s "$ORT/kurs.dat") Bytes"
nummern=$(od -An -td4 -j 0 -N 4 "$ORT/kurs.dat" | tr -d ' ')/$(od -An -td4 -j 204 -N 4 "$ORT/kurs.dat" | tr -d ' ')
[ "$nummern" = 1001/3003 ] || fehler "gespeichert sind $nummern: gefunden war nicht 2002"

# The window manager's close request acts as "&Abbrechen"; the window comes back where it was
# moved, with the number typed last.
suche_oeffnen 485,391
xdotool windowmove "$SUCHE" 300 200
sleep 0.3
"$SCHLIESSANFORDERUNG" "$SUCHE"
verschwunden_abwarten '^Personensuche$'
laeuft || fehler "das Programm endete mit dem Suchfenster"
suche_oeffnen 300,200
import -window "$SUCHE" "$AUSGABE/suche-wieder-offen.png"

# 2002 is gone now.
klick_in_suche $SUCHEN_KNOPF
MELDUNG=$(fenster_abwarten '^Karteiwart$')
sleep 0.3
import -window "$MELDUNG" "$AUSGABE/nicht-gefunden.png"
xdotool key Return
verschwunden_abwarten '^Karteiwart$'
verschwunden_abwarten '^Personensuche$'

klick_in_flaeche "$FENSTER" $SCHLIESSEN_KNOPF
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
echo "1 passed, 0 failed"
