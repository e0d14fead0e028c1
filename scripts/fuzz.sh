#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them for a bounded time.
#   scripts/fuzz.sh [seconds]              the server's request handlers (default 60 s)
#   scripts/fuzz.sh server|client [seconds] one target: the server's handlers, the client's step parser
#   scripts/fuzz.sh --ci [seconds]          both, briefly (default 20 s each), from a lean build of
#                                           only what they need (-O1, no debug information); fails
#                                           on any finding
# Crashes are written to <build>/findings/<target>/; each corpus grows in <build>/corpus/<target>/,
# seeded from fuzz/<target>/corpus/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="server"
case "${1:-}" in
  --ci) mode="ci"; shift ;;
  server|client) mode="$1"; shift ;;
esac
if [ "$mode" = ci ]; then
  seconds="${1:-20}"
  targets=(server client)
  build="$root/build-fuzz-ci"
  # Reports still name the functions; line tables would double the compile time.
  flags="-O1 -g0"
else
  seconds="${1:-60}"
  targets=("$mode")
  build="$root/build-fuzz"
  flags="-O1 -gline-tables-only"
fi
bash "$root/scripts/setup.sh" --fuzz
SECONDS=0
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake "${generator[@]}" -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_FLAGS_FUZZ="$flags" \
        -DCMAKE_C_FLAGS_FUZZ="$flags" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
names=()
for t in "${targets[@]}"; do names+=("quillora_${t}_fuzz"); done
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 4 ] && jobs=4
cmake --build "$build" -j"$jobs" --target "${names[@]}"
echo "fuzz: built ${names[*]} in $SECONDS s"

# Leaks are not failures here: the server's harness keeps its server for the whole run.
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/fuzz/$t/corpus/"* "$corpus/" 2>/dev/null || true
  binary="$(find "$build" -name "quillora_${t}_fuzz" -type f -perm -u+x | head -n1)"
  case "$t" in
    server) limits=(-max_len=4096 -timeout=10 -rss_limit_mb=2048) ;;
    client) limits=(-max_len=16384 -timeout=10 -rss_limit_mb=2048) ;;
  esac
  echo "fuzz: $t for $seconds s"
  run=("$binary" -max_total_time="$seconds" "${limits[@]}" -artifact_prefix="$findings/" -print_final_stats=1 "$corpus")
  if [ "$mode" = ci ]; then
    # The server's harness logs every request: CI shows the totals, or the report of a fault.
    "${run[@]}" >"$build/$t.log" 2>&1 || status=$?
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$build/$t.log" || true
    [ "$status" -eq 0 ] || tail -n 80 "$build/$t.log" >&2
  else
    "${run[@]}" || status=$?
  fi
  [ "$status" -eq 0 ] || { echo "fuzz: $t found a fault; the input is in $findings/" >&2; break; }
done
echo "fuzz: done in $SECONDS s"
exit "$status"
