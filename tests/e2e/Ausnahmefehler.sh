#!/bin/bash
# Where "Person.tmp" cannot be created (a folder of that name stands there), the program shows
# only its message box, never its window, and ends with 0 once the box is answered.
. "$(dirname "$0")/gemeinsam.sh"

mkdir "$ORDNER/arbeit/Person.tmp"
x_starten
programm_starten
BOX=$(fenster_abwarten '^Karteiwart$')
sleep 0.5
import -window root "$AUSGABE/ausnahmefehler.png"
if xdotool search --name '^Verwaltung$' >/dev/null 2>&1; then
    fehler "das Hauptfenster erschien"
fi
xdotool windowfocus "$BOX" sleep 0.2 key --clearmodifiers Return
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
[ -d "$ORDNER/arbeit/Person.tmp" ] || fehler "der Ordner Person.tmp wurde verändert"
echo "1 passed, 0 failed"
