#!/usr/bin/env bash
# Sets everything up, builds, and plays: in a window when a display exists,
# otherwise a headless play-through that prints what happens and keeps screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j"$JOBS" --target quillora
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/quillora "$@"
else
  mkdir -p play-output
  echo "no display: headless play-through, screenshots in play-output/"
  exec ./build/release/quillora --headless --virtual-time --play-through play-output "$@"
fi
