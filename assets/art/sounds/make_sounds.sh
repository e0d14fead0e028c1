#!/usr/bin/env bash
# Builds the packed sounds of the game from nothing but sox's synthesizer:
#   open  - the default button sound: a soft two-note chime
#   click - the tap of the gameplay screen: a short wooden tick
#   theme - the menu music: a 12 s loop, Cmaj7 - Am7 - Fmaj7 - G6 with a plucked arpeggio
#   game  - the chapter music: a 16 s loop, Am9 - Fmaj7 - Cadd9 - Gsus2, slower and lower
# The music is written as Ogg Vorbis, which decodes gaplessly, so the loops join without a
# click; every chord's tail that runs past the end is folded back onto the beginning.
# Usage: assets/art/sounds/make_sounds.sh [output folder]   (default: assets/Resources/Sounds)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../Resources/Sounds}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

RATE=22050
# Quality 0 is about 64 kbit/s for mono; plenty for soft synthesized music.
VORBIS_QUALITY=0

tone() {  # tone <file> <seconds> <synth args...>
    local file="$1" seconds="$2"
    shift 2
    sox -R -n -r "$RATE" -c 1 -b 16 "$file" synth "$seconds" "$@"
}

# --- interface effects ---
tone "$work/open_a.wav" 0.35 sine E6 fade q 0.004 0.35 0.3 gain -9
tone "$work/open_b.wav" 0.30 sine B6 fade q 0.004 0.30 0.26 gain -12 pad 0.06
sox -m "$work/open_a.wav" "$work/open_b.wav" "$work/open.wav" \
    reverb 20 50 40 gain -n -4 fade q 0 0.36 0.08
sox "$work/open.wav" -C "$VORBIS_QUALITY" "$out/open.ogg"

tone "$work/click_a.wav" 0.07 sine 1400 fade q 0.001 0.07 0.06 gain -6
tone "$work/click_b.wav" 0.03 pinknoise fade q 0.001 0.03 0.028 highpass 2000 gain -18
sox -m "$work/click_a.wav" "$work/click_b.wav" "$work/click.wav" gain -n -5
sox "$work/click.wav" -C "$VORBIS_QUALITY" "$out/click.ogg"

# --- music ---
# loop <name> <seconds per chord> <pad gain> <pluck gain> <chord>... where a chord is
# "bass|pad notes|arpeggio notes" (note names as sox reads them, e.g. C3 E4 G4).
loop() {
    local name="$1" step="$2" padGain="$3" pluckGain="$4"
    shift 4
    local chords=("$@")
    local count=${#chords[@]}
    local total
    total=$(echo "$step * $count" | bc -l)
    local tail=1.2
    local parts=()
    local i=0
    for chord in "${chords[@]}"; do
        IFS='|' read -r bass pad arp <<<"$chord"
        local start
        start=$(echo "$step * $i" | bc -l)
        local len
        len=$(echo "$step + $tail" | bc -l)
        # Pad: the chord's notes slightly detuned against each other, swelling in and out.
        local synth=()
        for n in $bass $pad; do synth+=(sine "$n"); done
        tone "$work/$name-pad$i.wav" "$len" "${synth[@]}" \
            tremolo 0.3 12 fade t 0.8 "$len" 1.4 gain "$padGain" pad "$start"
        parts+=("$work/$name-pad$i.wav")
        # Arpeggio: one plucked note every half second over the chord.
        local notes=($arp)
        local beats
        beats=$(echo "$step / 0.5" | bc)
        local b=0
        while [ "$b" -lt "$beats" ]; do
            local n=${notes[$((b % ${#notes[@]}))]}
            local at
            at=$(echo "$start + $b * 0.5" | bc -l)
            tone "$work/$name-arp$i-$b.wav" 1.4 pluck "$n" fade q 0.005 1.4 1.2 gain "$pluckGain" pad "$at"
            parts+=("$work/$name-arp$i-$b.wav")
            b=$((b + 1))
        done
        i=$((i + 1))
    done
    sox -m "${parts[@]}" "$work/$name-long.wav" lowpass 3500 reverb 40 50 60 gain -n -6
    # Fold everything past the loop's end back onto its beginning.
    sox "$work/$name-long.wav" "$work/$name-body.wav" trim 0 "$total"
    sox "$work/$name-long.wav" "$work/$name-tail.wav" trim "$total"
    sox -m -v 1 "$work/$name-body.wav" -v 1 "$work/$name-tail.wav" "$work/$name.wav" gain -n -6
    sox "$work/$name.wav" -C "$VORBIS_QUALITY" "$out/$name.ogg" trim 0 "$total"
}

loop theme 3 -14 -16 \
    "C3|C4 E4 G4 B4|E5 G5 B5 C6" \
    "A2|A3 C4 E4 G4|C5 E5 G5 A5" \
    "F2|F3 A3 C4 E4|A4 C5 E5 F5" \
    "G2|G3 B3 D4 E4|B4 D5 E5 G5"

loop game 4 -13 -17 \
    "A2|A3 C4 E4 B4|E5 A5 B5 C6" \
    "F2|F3 A3 C4 E4|C5 E5 F5 A5" \
    "C3|C4 D4 E4 G4|G4 C5 D5 E5" \
    "G2|G3 A3 D4 G4|D5 G5 A5 B4"

ls -l "$out"
