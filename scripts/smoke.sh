#!/usr/bin/env bash
# Plays the demo story headless with the programs of one build against a fresh server and
# fails unless the play-through reaches its end.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
WORK=$(mktemp -d)
trap 'kill "${SERVER_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT
"$BUILD/quillora" --version
"$BUILD/server/quillora-server" --port 0 --db "$WORK/server.db" >"$WORK/server.out" 2>"$WORK/server.log" &
SERVER_PID=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$WORK/server.out" 2>/dev/null && break
  kill -0 "$SERVER_PID" 2>/dev/null || { cat "$WORK/server.log"; exit 1; }
  sleep 0.1
done
URL=$(sed -n 's/^listening on //p' "$WORK/server.out")
"$BUILD/quillora" --server "$URL" --headless --virtual-time --play-through "$WORK/shots" \
  --data-dir "$WORK/client" >"$WORK/play.out" 2>"$WORK/play.log" || { tail -30 "$WORK/play.log"; exit 1; }
tail -3 "$WORK/play.out"
echo "smoke: play-through finished, $(ls "$WORK/shots" | wc -l) screenshots"
