#!/bin/bash
# The Debian package as a user's apt and desktop see it: its control data, the files it puts
# in place, the desktop entry and AppStream data as their validators judge them, and lintian.
# Call: Inhalt.sh <folder with the .deb> <version>
set -euo pipefail
PAKET="$1/karteiwart_$2_amd64.deb"
ORDNER=$(mktemp -d)
trap 'rm -rf "$ORDNER"' EXIT

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}
[ -f "$PAKET" ] || fehler "$PAKET fehlt"

feld() { dpkg-deb -f "$PAKET" "$1"; }
[ "$(feld Package)" = karteiwart ] || fehler "Package: $(feld Package)"
[ "$(feld Version)" = "$2" ] || fehler "Version: $(feld Version)"
[ "$(feld Architecture)" = amd64 ] || fehler "Architecture: $(feld Architecture)"
[ "$(feld Section)" = education ] || fehler "Section: $(feld Section)"
[ "$(feld Priority)" = optional ] || fehler "Priority: $(feld Priority)"
[[ "$(feld Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fehler "Maintainer: $(feld Maintainer)"
[ -z "$(feld Homepage)" ] || fehler "ein Homepage-Feld, obwohl es keine Seite gibt"
# The libraries come from the program's links, with versions; the font and the German texts
# are named by hand.
ABH=$(feld Depends)
for paket in 'libqt6widgets6 (>=' 'libqt6gui6 (>=' 'libqt6core6 (>=' 'libc6 (>=' \
    'libstdc++6 (>=' 'libxlsxwriter4 (>=' fonts-liberation2 qt6-translations-l10n; do
    [[ ", $ABH," == *", $paket"* ]] || fehler "Depends ohne $paket: $ABH"
done
BESCHREIBUNG=$(feld Description)
[[ "$BESCHREIBUNG" == *"keeps a faculty's card index"* ]] || fehler "keine englische Beschreibung"
[[ "$BESCHREIBUNG" == *"führt die Kartei einer Fakultät"* ]] || fehler "keine deutsche Beschreibung"

# The files, with the command a link to the program, whose name gives the windows' title.
dpkg-deb -c "$PAKET" | awk '{ print $6 ($7 == "->" ? " -> " $8 : "") }' > "$ORDNER/liste"
for datei in \
    ./usr/libexec/karteiwart/Karteiwart \
    './usr/bin/karteiwart -> ../libexec/karteiwart/Karteiwart' \
    ./usr/share/applications/de.karteiwart.Karteiwart.desktop \
    ./usr/share/metainfo/de.karteiwart.Karteiwart.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/de.karteiwart.Karteiwart.svg \
    ./usr/share/man/man1/karteiwart.1.gz \
    ./usr/bin/karteiwart-tabelle \
    ./usr/share/man/man1/karteiwart-tabelle.1.gz \
    ./usr/share/doc/karteiwart/copyright \
    ./usr/share/doc/karteiwart/changelog.gz; do
    grep -qxF "$datei" "$ORDNER/liste" || fehler "im Paket fehlt $datei"
done
for g in 16 22 24 32 48 64 128 256; do
    grep -qxF "./usr/share/icons/hicolor/${g}x${g}/apps/de.karteiwart.Karteiwart.png" \
        "$ORDNER/liste" || fehler "im Paket fehlt das Symbol in ${g}x${g}"
done
grep -q '^\./usr/local\|^\./home\|^\./tmp' "$ORDNER/liste" && fehler "Dateien außerhalb von /usr"

# What the desktop reads, checked by the validators of freedesktop and AppStream.
dpkg-deb -x "$PAKET" "$ORDNER/wurzel"
desktop-file-validate "$ORDNER/wurzel/usr/share/applications/de.karteiwart.Karteiwart.desktop"
appstreamcli validate --no-net \
    "$ORDNER/wurzel/usr/share/metainfo/de.karteiwart.Karteiwart.metainfo.xml"
gzip -t "$ORDNER/wurzel/usr/share/man/man1/karteiwart.1.gz"
gzip -t "$ORDNER/wurzel/usr/share/man/man1/karteiwart-tabelle.1.gz"
# The companion program runs from the package: a table imported to a pair, the pair checked.
TABELLE="$ORDNER/wurzel/usr/bin/karteiwart-tabelle"
printf 'Matrikelnummer;Name;Vorname\n12;Müller;Anna\n' > "$ORDNER/personen.csv"
"$TABELLE" import "$ORDNER/personen.csv" -o "$ORDNER/kurs.dat" >/dev/null ||
    fehler "karteiwart-tabelle import"
[ "$("$TABELLE" pruefen "$ORDNER/kurs.dat")" = "$ORDNER/kurs.dat: nichts Auffälliges" ] ||
    fehler "karteiwart-tabelle pruefen"
cmp -s "$ORDNER/wurzel/usr/share/icons/hicolor/256x256/apps/de.karteiwart.Karteiwart.png" \
    "$(dirname "$0")/../../paket/symbol/hicolor/256x256/apps/de.karteiwart.Karteiwart.png" ||
    fehler "das Symbol im Paket ist nicht das gezeichnete"

# lintian: no error (warnings and notes are shown, not counted).
lintian --allow-root "$PAKET" | tee "$ORDNER/lintian"
if grep -q '^E:' "$ORDNER/lintian"; then
    fehler "lintian meldet Fehler"
fi
echo "1 passed, 0 failed"
