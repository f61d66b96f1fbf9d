#!/bin/sh
# Draws the PNG sizes of the icon from its SVG. Run it after changing the SVG and commit the
# pictures; the build uses them as they are. Needs rsvg-convert (Debian: librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for g in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${g}x${g}/apps"
    rsvg-convert -w "$g" -h "$g" de.karteiwart.Karteiwart.svg \
        -o "hicolor/${g}x${g}/apps/de.karteiwart.Karteiwart.png"
done
