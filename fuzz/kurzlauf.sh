#!/bin/sh
# Builds a fuzz target with clang in a build folder of its own and runs it for a while over
# a copy of its seed corpus. Fails when the build fails or the fuzzer finds a fault.
#   kurzlauf.sh QUELLORDNER BAUORDNER [SEKUNDEN [ZIEL]]
# ZIEL: fuzz_laden (the loader, corpus fuzz/korpus; the default), fuzz_tabelle (the table
# program's import, corpus fuzz/korpus-tabelle), fuzz_xlsx or fuzz_ods (its import of
# workbooks, corpus fuzz/korpus-xlsx or fuzz/korpus-ods).
set -eu
quelle=$1
bau=$2
sekunden=${3:-30}
ziel=${4:-fuzz_laden}
case $ziel in
    fuzz_laden) korpus=korpus ;;
    fuzz_tabelle) korpus=korpus-tabelle ;;
    fuzz_xlsx) korpus=korpus-xlsx ;;
    fuzz_ods) korpus=korpus-ods ;;
    *) echo "unbekanntes Ziel: $ziel" >&2; exit 1 ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ fehlt (werkzeuge/pakete installiert es)" >&2
    exit 1
fi
CXX=clang++ cmake -S "$quelle" -B "$bau" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKARTEIWART_GUI=OFF -DKARTEIWART_FUZZ=ON -DKARTEIWART_WERROR=ON >/dev/null
cmake --build "$bau" --target "$ziel"

# The files of each load live in a folder of their own, in memory where possible, since
# every save syncs its files.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then basis=/dev/shm; else basis=${TMPDIR:-/tmp}; fi
KARTEIWART_FUZZ_ORDNER=$(mktemp -d "$basis/karteiwart-fuzz-XXXXXX")
export KARTEIWART_FUZZ_ORDNER
trap 'rm -rf "$KARTEIWART_FUZZ_ORDNER"' EXIT INT TERM

# New inputs go to the first folder; the committed seeds stay as they are.
mkdir -p "$bau/$korpus" "$bau/funde"
"$bau/fuzz/$ziel" -max_total_time="$sekunden" -print_final_stats=1 \
    -artifact_prefix="$bau/funde/" "$bau/$korpus" "$quelle/fuzz/$korpus"
