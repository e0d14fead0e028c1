#!/usr/bin/env bash
# Answers per second and latency of the story server under wrk, beside each other:
#   sqlite: one server process on SQLite
#   postgresql: two server processes on one throw-away PostgreSQL cluster,
#               each given half of the clients
# Servers are pinned to cores 0,1, wrk to 2-5 (SERVER_CORES and CLIENT_CORES change them);
# PostgreSQL (fsync off) is not pinned. THREADS sets the servers' request threads (default:
# the server's own choice for its cores).
#   [SERVER_CORES=10,11] [CLIENT_CORES=12-14] [THREADS=N] server/bench/load.sh BUILD_DIR [SECONDS]
set -euo pipefail
bash "$(dirname "$0")/../../scripts/setup.sh" --tools
BUILD=${1:?usage: load.sh BUILD_DIR [SECONDS]}
SECS=${2:-8}
SERVER_CORES=${SERVER_CORES:-0,1}
CLIENT_CORES=${CLIENT_CORES:-2-5}
THREAD_ARGS=()
[ -n "${THREADS:-}" ] && THREAD_ARGS=(--threads "$THREADS")
HERE=$(cd "$(dirname "$0")" && pwd)
BIN="$BUILD/quillora-server"
WORK=$(mktemp -d /tmp/quillora-load.XXXXXX)
chmod 0777 "$WORK"
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT

# Not in a command substitution: that would start the server in a subshell and the cleanup,
# which kills PIDS, would never see it.
start() { # name db
  taskset -c "$SERVER_CORES" "$BIN" --port 0 --db "$2" "${THREAD_ARGS[@]}" --log-level warn >"$WORK/$1.out" 2>"$WORK/$1.err" &
  PIDS+=($!)
  for _ in $(seq 100); do grep -q listening "$WORK/$1.out" 2>/dev/null && break; sleep 0.1; done
}
port() { sed 's/.*://' "$WORK/$1.out"; }
load() { # port clients
  taskset -c "$CLIENT_CORES" wrk -t"$2" -c"$2" -d"${SECS}s" --latency -s "$HERE/answers.lua" "http://127.0.0.1:$1" | grep -E "Requests/sec|  99%"
}

if [ "${QUILLORA_TEST_PG:-}" = "" ]; then
  echo "== sqlite, one process"
  start sqlite "$WORK/load.db"
  load "$(port sqlite)" 8
  cleanup # exec skips the EXIT trap
  exec "$HERE/../../scripts/with-postgres.sh" "$0" "$@"
fi

echo "== postgresql, two processes"
psql -q "$QUILLORA_TEST_PG" -c "CREATE DATABASE quillora_load"
DB="${QUILLORA_TEST_PG%/*}/quillora_load"
"$BIN" migrate --db "$DB" >/dev/null
start a "$DB"
start b "$DB"
A=$(port a)
B=$(port b)
load "$A" 4 >"$WORK/a.txt" & WA=$!
load "$B" 4 >"$WORK/b.txt"
wait $WA
echo "-- process A"; cat "$WORK/a.txt"
echo "-- process B"; cat "$WORK/b.txt"
