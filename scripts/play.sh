#!/usr/bin/env bash
# Sets everything up, builds, starts the reference story server with the demo story on
# loopback and plays: in a window when a display exists, otherwise a headless play-through
# that prints the story as it is played and keeps screenshots in play-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the package step needs root (setup.sh calls sudo for it when needed). Started with
# sudo, everything after it runs as the user who asked, so no build file ends up root's.
[ -z "${QUILLORA_SETUP_DONE:-}" ] && bash scripts/setup.sh
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  exec sudo -u "$SUDO_USER" --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY QUILLORA_SETUP_DONE=1 \
    bash "scripts/play.sh" "$@"
fi
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$JOBS" --target quillora quillora-server

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A window: progress is kept between runs, as on a phone.
  STATE="${XDG_DATA_HOME:-$HOME/.local/share}/quillora-play"
  CLIENT_ARGS=(--data-dir "$STATE/client")
else
  # Headless: a fresh player every time, so the play-through is the same on every run.
  STATE=$(mktemp -d)
  mkdir -p play-output
  CLIENT_ARGS=(--headless --virtual-time --play-through play-output --data-dir "$STATE/client")
fi
mkdir -p "$STATE"

# `--from CHAPTER:LABEL` starts at any chapter through the server's development route.
SERVER_ARGS=()
for arg in "$@"; do
  [ "$arg" = "--from" ] && SERVER_ARGS=(--dev)
done

# The advert stand-in confirms watched rewarded videos to the server, signed with a key both
# share; a fresh one each run, handed to both through the environment (never on a command line).
QUILLORA_ADS_CALLBACK_KEY=$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n')
export QUILLORA_ADS_CALLBACK_KEY

SERVER_OUT="$STATE/server.out"
# Social sign-in trusts the client's identity provider, whose key pair the client makes in its
# data folder on first use; the server reads the public half once it appears.
./build/release/server/quillora-server --port 0 --db "$STATE/server.db" \
  --identity-key "$STATE/client/identity-provider/idp.key.pub" ${SERVER_ARGS[@]+"${SERVER_ARGS[@]}"} >"$SERVER_OUT" 2>"$STATE/server.log" &
SERVER_PID=$!
trap 'kill "$SERVER_PID" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q "listening on" "$SERVER_OUT" 2>/dev/null && break
  kill -0 "$SERVER_PID" 2>/dev/null || { echo "the story server did not start:"; cat "$STATE/server.log"; exit 1; }
  sleep 0.1
done
SERVER_URL=$(sed -n 's/^listening on //p' "$SERVER_OUT")
echo "story server: $SERVER_URL"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "no display: headless play-through, screenshots in play-output/"
fi
./build/release/quillora --server "$SERVER_URL" "${CLIENT_ARGS[@]}" "$@"
