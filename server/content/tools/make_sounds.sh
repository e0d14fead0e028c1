#!/bin/sh
# Synthesises the demo story's scene sounds with sox (needs libsox-fmt-mp3
# for MP3 output). The generated files are committed; run this only to
# change them:  sh server/content/tools/make_sounds.sh
set -eu
out="$(dirname "$0")/../sounds"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fmt="-r 22050 -c 1"

# A bell: two detuned sines with a long decay.
sox -n $fmt "$tmp/a.wav" synth 3 sine 523.25 sine 1046.5 fade q 0.01 3 2.9 gain -8
sox -n $fmt "$tmp/b.wav" synth 3 sine 659.25 fade q 0.01 3 2.9 gain -12
sox -m "$tmp/a.wav" "$tmp/b.wav" -C 48 "$out/bell.mp3"

# Knocks on a wooden door: three short low noise bursts.
sox -n $fmt "$tmp/k.wav" synth 0.08 brownnoise lowpass 400 fade 0 0.08 0.07 gain -2
sox -n $fmt "$tmp/s.wav" trim 0 0.22
sox "$tmp/k.wav" "$tmp/s.wav" "$tmp/k.wav" "$tmp/s.wav" "$tmp/k.wav" -C 48 "$out/knock.mp3"

# A phone ringing: two tones, two rings.
sox -n $fmt "$tmp/r.wav" synth 0.8 sine 440 sine 480 tremolo 20 90 gain -10
sox -n $fmt "$tmp/q.wav" trim 0 0.6
sox "$tmp/r.wav" "$tmp/q.wav" "$tmp/r.wav" -C 48 "$out/ring.mp3"

# Thunder: filtered noise swelling and dying away.
sox -n $fmt "$tmp/t.wav" synth 3.5 brownnoise lowpass 180 fade q 0.3 3.5 2.5 gain -3
sox "$tmp/t.wav" -C 48 "$out/thunder.mp3"

# Waves on the shore: pink noise breathing slowly.
sox -n $fmt "$tmp/w.wav" synth 4 pinknoise lowpass 900 tremolo 0.5 80 fade q 0.5 4 1 gain -6
sox "$tmp/w.wav" -C 48 "$out/waves.mp3"
