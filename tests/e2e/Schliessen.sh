#!/bin/bash
# The real program under Xvfb: its window comes up, the close button is clicked with the
# pointer, the program ends with 0 and leaves an empty "Person.tmp".
. "$(dirname "$0")/gemeinsam.sh"

x_starten
programm_starten
FENSTER=$(fenster_abwarten '^Verwaltung$')
sleep 0.5
import -window "$FENSTER" "$AUSGABE/verwaltung.png"
[ -f "$ORDNER/arbeit/Person.tmp" ] || fehler "Person.tmp fehlt, während das Programm läuft"

# The middle of "&Schließen" (left 472, top 304, 91 x 25).
klick_in_flaeche "$FENSTER" 517 316
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
[ -f "$ORDNER/arbeit/Person.tmp" ] || fehler "Person.tmp fehlt nach dem Ende"
[ ! -s "$ORDNER/arbeit/Person.tmp" ] || fehler "Person.tmp ist nicht leer"
echo "1 passed, 0 failed"
