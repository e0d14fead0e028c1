#!/usr/bin/env bash
# Builds the server's libFuzzer target with clang and runs it for a bounded time.
#   scripts/fuzz.sh [seconds]      (default 60)
# Crashes are written to build-fuzz/findings/; the corpus grows in build-fuzz/corpus/.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" --tools
build="$root/build-fuzz"
cmake -S "$root/server" -B "$build" -DQUILLORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j4 --target quillora_server_fuzz
mkdir -p "$build/corpus" "$build/findings"
cp -n "$root/fuzz/server/corpus/"* "$build/corpus/" 2>/dev/null || true
# Leaks are not failures here: the harness keeps its server for the whole run.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
exec "$build/fuzz/quillora_server_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
     -artifact_prefix="$build/findings/" -print_final_stats=1 "$build/corpus"
