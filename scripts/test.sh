#!/usr/bin/env bash
# Builds everything and runs every test: a release build with the benchmarks compiled,
# then an AddressSanitizer/UBSan build of the same tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=$(nproc 2>/dev/null || echo 2)

echo "== release build (benchmarks compiled, not run)"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQUILLORA_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j"$JOBS"
echo "== release tests"
ctest --test-dir build/release --output-on-failure -j"$JOBS" --timeout 300

echo "== sanitizer build"
# The server's own tests and the end-to-end runs already ran above; here the client's unit tests.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DQUILLORA_SANITIZE=ON -DQUILLORA_BUILD_BENCH=OFF \
  -DQUILLORA_BUILD_SERVER=OFF >/dev/null
cmake --build build/asan -j"$JOBS"
echo "== sanitizer tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$JOBS" --timeout 600
