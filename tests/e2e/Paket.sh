#!/bin/bash
# The program from the Debian package, unpacked into a folder of its own and started as the
# desktop's menu starts it, by the desktop entry's Exec line. Both windows carry the program's
# icon for the task switcher; a person and an exam are entered (the picture is the README's);
# the close button ends the program with 0.
# Call: Paket.sh <folder with the .deb> <folder for output>
PAKET=$(ls "$1"/karteiwart_*_amd64.deb)
# The shared steps take a program; this test starts its own below.
set -- "$PAKET" "$2"
. "$(dirname "$0")/gemeinsam.sh"

WURZEL="$ORDNER/wurzel"
dpkg-deb -x "$PAKET" "$WURZEL"
EINTRAG="$WURZEL/usr/share/applications/de.karteiwart.Karteiwart.desktop"
BEFEHL=$(sed -n 's/^Exec=//p' "$EINTRAG")
[ -n "$BEFEHL" ] || fehler "der Menüeintrag hat keine Exec-Zeile"
case "$BEFEHL" in *%*) fehler "Exec-Zeile mit Feldcode: $BEFEHL" ;; esac

# As the menu does: the command looked up on the search path, here the package's own folder
# first; the working folder is the test's.
programm_starten() {
    # shellcheck disable=SC2086 # the Exec line is split into words, as the desktop does
    (cd "$ORDNER/arbeit" && PATH="$WURZEL/usr/bin:$PATH" exec $BEFEHL) &
    PPID_KARTEIWART=$!
}

# The window's icon as the task switcher reads it: the small and the large sizes (Qt hands
# the window system sizes up to 128 pixels).
symbol_pruefen() {
    local groessen
    groessen=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    for g in 16 32 48 128; do
        [[ "$groessen" == *"Icon ($g x $g)"* ]] || fehler "$2: kein Symbol in $g x $g ($groessen)"
    done
}

x_starten
programm_starten
FENSTER=$(fenster_abwarten '^Verwaltung$')
sleep 0.5
symbol_pruefen "$FENSTER" Verwaltung
# The desktop links the window to its menu entry by the window's class.
KLASSE=$(sed -n 's/^StartupWMClass=//p' "$EINTRAG")
xprop -id "$FENSTER" WM_CLASS | grep -q "\"$KLASSE\"\$" ||
    fehler "WM_CLASS $(xprop -id "$FENSTER" WM_CLASS) passt nicht zu StartupWMClass=$KLASSE"

# Started by its lower-case command, the program still calls itself "Karteiwart": the title of
# its message boxes (here the one for a search in the empty list).
menue $PERSON 3 # Suchen
MELDUNG=$(fenster_abwarten '^Karteiwart$')
sleep 0.3
symbol_pruefen "$MELDUNG" Meldung
xdotool key Return
sleep 0.3

# A person and an exam, for the picture.
menue $PERSON 1 # Erfassen
feld 120 34 "2207"
feld 190 98 "Schröder"
feld 160 130 "Anna"
feld 190 194 "Am Markt 3"
feld 140 226 "d-04109"
feld 190 258 "Leipzig"
feld 160 290 "49341555012"
feld 160 322 "anna@beispiel.de"
klick_in_flaeche "$FENSTER" 480 110 # the option "MI"
feld 318 211 "4"
feld 318 243 "3"
xdotool key alt+e
sleep 0.5
KLAUSUR=103
menue $KLAUSUR 1 # Klausur erfassen
feld 204 378 "Mathematik 1"
feld 132 410 "150726"
feld 154 442 "087" # three places: "87 " is no number
klick_in_flaeche "$FENSTER" 444 380 # Klausur einfügen
sleep 0.5
import -window "$FENSTER" "$AUSGABE/bildschirmfoto.png"

# The search window, opened over the person shown.
menue $PERSON 3 # Suchen
SUCHE=$(fenster_abwarten '^Personensuche$')
sleep 0.3
symbol_pruefen "$SUCHE" Personensuche
xdotool key alt+a # Abbrechen
sleep 0.3

klick_in_flaeche "$FENSTER" 517 316 # Schließen
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
[ -f "$ORDNER/arbeit/Person.tmp" ] || fehler "Person.tmp fehlt im Arbeitsordner"
echo "1 passed, 0 failed"
