#!/bin/bash
# Two persons typed with real keystrokes, saved through the real save dialog and loaded back
# through the real open dialog. The bytes of both files must be what was typed, and saving the
# loaded collection again must give the same files.
. "$(dirname "$0")/gemeinsam.sh"

x_starten
programm_starten
FENSTER=$(fenster_abwarten '^Verwaltung$')
sleep 0.5

# The file dialog is the visible window that is not the main window.
dialog_abwarten() {
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
            if [ "$id" != "$FENSTER" ]; then echo "$id"; return; fi
        done
        sleep 0.1
    done
    fehler "kein Dateidialog"
}
dateiname_geben() {
    local dialog
    dialog=$(dialog_abwarten)
    sleep 0.5
    import -window "$dialog" "$AUSGABE/$2"
    # the name field has the focus when the dialog opens
    xdotool key ctrl+a
    tippen "$1"
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name . 2>/dev/null | grep -qvx "$FENSTER" || return 0
        sleep 0.1
    done
    fehler "der Dateidialog schloss nicht"
}

# First person: every field, umlauts and ß included. (Capital umlauts are typed in the window
# tests: xdotool types them as small letters on a keyboard map without them.)
menue $PERSON 1 # Erfassen
feld 120 34 "1001"
feld 190 98 "Müller"
feld 160 130 "Jürgen"
feld 190 194 "Hauptstraße 5"
feld 140 226 "d-70174"
feld 190 258 "Stuttgart"
feld 160 290 "4907111123456"
feld 160 322 "j@beispiel.de"
xdotool key alt+e
sleep 0.5

# Second person: a number with leading zeros, a chosen field of study, a semester count.
menue $PERSON 1
feld 120 34 "0042"
feld 190 98 "Weiß"
feld 160 130 "Jörg"
klick_in_flaeche "$FENSTER" 320 110 # the option "EA"
feld 318 211 "5"
xdotool key alt+e
sleep 0.5
import -window "$FENSTER" "$AUSGABE/personen-erfasst.png"

ORT="$ORDNER/arbeit"
menue $DATEI 2 # Speichern
dateiname_geben "$ORT/kurs.dat" speichern-dialog.png
sleep 0.5
[ -f "$ORT/kurs.dat" ] || fehler "kurs.dat wurde nicht geschrieben"
[ -f "$ORT/kurs.kls" ] || fehler "kurs.kls wurde nicht geschrieben"
[ "$(stat -c %s "$ORT/kurs.dat")" = 408 ] || fehler "kurs.dat hat $(stat -c %s "$ORT/kurs.dat") Bytes"
[ "$(stat -c %s "$ORT/kurs.kls")" = 88 ] || fehler "kurs.kls hat $(stat -c %s "$ORT/kurs.kls") Bytes"

# The significant bytes of one record: a length byte and that many characters (Windows-1252).
byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
text_pruefen() {
    local datei=$1 stelle=$2 erwartet=$3
    local laenge
    laenge=$(printf '%b' "$erwartet" | wc -c)
    [ "$(byte "$datei" "$stelle")" = "$laenge" ] ||
        fehler "Länge bei $stelle: $(byte "$datei" "$stelle") statt $laenge"
    cmp -s <(dd if="$datei" bs=1 skip=$((stelle + 1)) count="$laenge" 2>/dev/null) \
        <(printf '%b' "$erwartet") || fehler "Text bei $stelle ist nicht \"$erwartet\""
}
zahl_pruefen() {
    [ "$(byte "$1" "$2")" = "$3" ] || fehler "Byte $2: $(byte "$1" "$2") statt $3"
}
person_pruefen() {
    local d=$ORT/kurs.dat b=$1
    shift
    cmp -s <(dd if="$d" bs=1 skip="$b" count=4 2>/dev/null) <(printf '%b' "$1") ||
        fehler "Matrikelnummer des Satzes bei $b"
    text_pruefen "$d" $((b + 4)) "$2"
    text_pruefen "$d" $((b + 35)) "$3"
    text_pruefen "$d" $((b + 66)) "$4"
    text_pruefen "$d" $((b + 97)) "$5"
    text_pruefen "$d" $((b + 108)) "$6"
    text_pruefen "$d" $((b + 139)) "$7"
    text_pruefen "$d" $((b + 170)) "$8"
    zahl_pruefen "$d" $((b + 201)) "$9"
    zahl_pruefen "$d" $((b + 202)) "${10}"
    zahl_pruefen "$d" $((b + 203)) "${11}"
}
# In number order: 42 first.
person_pruefen 0 '\x2a\x00\x00\x00' 'Wei\xdf' 'J\xf6rg' '' '   -      ' '' \
    "+   (     )$(printf '%19s' '')" '' 0 5 0
person_pruefen 204 '\xe9\x03\x00\x00' 'M\xfcller' 'J\xfcrgen' 'Hauptstra\xdfe 5' 'D  -70174 ' \
    'Stuttgart' "+49 (07111) 123456$(printf '%12s' '')" 'j@beispiel.de' 8 0 0
# No exams: one end record per person.
zahl_pruefen "$ORT/kurs.kls" 0 0
zahl_pruefen "$ORT/kurs.kls" 44 0

# Load the pair back and save it under another name: the same bytes come out.
menue $DATEI 1 # Laden
dateiname_geben "$ORT/kurs.dat" laden-dialog.png
sleep 0.5
import -window "$FENSTER" "$AUSGABE/personen-geladen.png"
menue $DATEI 2
dateiname_geben "$ORT/kopie.dat" speichern-dialog-2.png
sleep 0.5
cmp "$ORT/kurs.dat" "$ORT/kopie.dat" || fehler "die geladene Liste speichert sich anders"
cmp "$ORT/kurs.kls" "$ORT/kopie.kls" || fehler "die geladenen Klausuren speichern sich anders"

klick_in_flaeche "$FENSTER" 517 316
ende_abwarten
[ "$RC" = 0 ] || fehler "Rückgabewert $RC"
echo "1 passed, 0 failed"
