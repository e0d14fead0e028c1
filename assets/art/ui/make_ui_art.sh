#!/bin/sh
# Renders the interface pictures from their SVG sources into the packed resources.
# Needs rsvg-convert (librsvg2-bin); the PNGs are committed, so building does not.
set -e
here=$(cd "$(dirname "$0")" && pwd)
res="$here/../../Resources"
mkdir -p "$res/Default" "$res/Icons" "$res/Flags"
rsvg-convert "$here/splash-logo.svg" -o "$res/Default/splash-logo.png"
rsvg-convert "$here/homepage-background.svg" -o "$res/Default/homepage-background.png"
rsvg-convert "$here/npc-default.svg" -o "$res/Default/npc-default.png"
rsvg-convert "$here/chest-closed.svg" -o "$res/Default/closed.png"
rsvg-convert "$here/shade.svg" -o "$res/Default/shade.png"
for f in "$here"/icon-*.svg; do
    name=$(basename "$f" .svg); name=${name#icon-}
    rsvg-convert "$f" -o "$res/Icons/$name.png"
done
for f in "$here"/flag-*.svg; do
    name=$(basename "$f" .svg); name=${name#flag-}
    rsvg-convert "$f" -o "$res/Flags/$name.png"
done
