#!/usr/bin/env bash
# Builds everything and runs every test in one AddressSanitizer/UBSan build: the client,
# the server, the end-to-end runs, the server's store tests a second time on a throw-away
# PostgreSQL, then a headless play-through of the demo, then both fuzz targets briefly
# (QUILLORA_FUZZ_SECONDS each, 20 by default; 0 skips them).
# QUILLORA_RELEASE_CHECK=1 also builds the release game, server and benchmarks and plays
# the demo with them (play.sh builds the release game anyway).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the package step needs root (setup.sh calls sudo for it when needed). Started with
# sudo, everything after it runs as the user who asked, so no build file ends up root's.
[ -z "${QUILLORA_SETUP_DONE:-}" ] && bash scripts/setup.sh --fuzz
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  exec sudo -u "$SUDO_USER" --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY QUILLORA_SETUP_DONE=1 \
    bash "scripts/test.sh" "$@"
fi
JOBS=$(nproc 2>/dev/null || echo 2)
# Most tests wait on loopback servers and child processes: run a few more than there are cores.
TEST_JOBS=$((JOBS + 2))
SECONDS=0

echo "== sanitizer build (AddressSanitizer + UBSan)"
# Ninja when present (setup installs it): it schedules the two cores better than make.
GENERATOR=()
command -v ninja >/dev/null 2>&1 && [ ! -f build/asan/CMakeCache.txt ] && GENERATOR=(-G Ninja)
cmake "${GENERATOR[@]}" -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_SANITIZE=ON -DQUILLORA_SANITIZE_OPT=-O0 \
  -DQUILLORA_BUILD_BENCH=OFF >/dev/null
cmake --build build/asan -j"$JOBS"
echo "== every test, under the sanitizers, with a throw-away PostgreSQL for the server's second backend ($SECONDS s so far)"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  bash scripts/with-postgres.sh ctest --test-dir build/asan --output-on-failure -j"$TEST_JOBS" --timeout 600

echo "== smoke test: a headless play-through of the demo ($SECONDS s so far)"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 bash scripts/smoke.sh build/asan
FUZZ_SECONDS="${QUILLORA_FUZZ_SECONDS:-20}"
if [ "$FUZZ_SECONDS" != 0 ]; then
  echo "== the step parser's and the request handlers' fuzz targets, $FUZZ_SECONDS s each ($SECONDS s so far)"
  bash scripts/fuzz.sh --ci "$FUZZ_SECONDS"
fi
if [ -n "${QUILLORA_RELEASE_CHECK:-}" ]; then
  echo "== release build: game, server, benchmarks ($SECONDS s so far)"
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BUILD_BENCH=ON >/dev/null
  cmake --build build/release -j"$JOBS" --target quillora quillora-server quillora_benchmarks
  bash scripts/smoke.sh build/release
fi
echo "== all tests passed in $SECONDS s"
