# Shared by the screenshot scripts: sourced after they set USAGE and DEFAULT_LANGS; takes
# OUTDIR [LANG...] from their arguments, starts a fresh reference server (SERVER_URL) and
# defines the automation helpers that talk to one client run (coprocess CLIENT).
OUT=${1:?usage: $USAGE}
shift
LANGS=("$@")
[ ${#LANGS[@]} -eq 0 ] && LANGS=("${DEFAULT_LANGS[@]}")
SIZES=${SIZES:-"720x1280 1080x2400 1280x720"}
BUILD=${BUILD:-build}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
STATE=$(mktemp -d)
trap 'kill "${SERVER_PID:-}" 2>/dev/null || true; rm -rf "$STATE"' EXIT

"$BUILD/server/quillora-server" --port 0 --db "$STATE/server.db" >"$STATE/server.out" 2>"$STATE/server.log" &
SERVER_PID=$!
for _ in $(seq 1 100); do
  grep -q "listening on" "$STATE/server.out" 2>/dev/null && break
  sleep 0.1
done
SERVER_URL=$(sed -n 's/^listening on //p' "$STATE/server.out")
[ -n "$SERVER_URL" ] || { echo "the story server did not start"; cat "$STATE/server.log"; exit 1; }

# Sends one command to the client; its answer line lands in ANSWER.
ask() {
  printf '%s\n' "$1" >&"${CLIENT[1]}"
  IFS= read -r ANSWER <&"${CLIENT[0]}" || ANSWER='{"ok":false,"error":"client gone"}'
}
shot() { ask "{\"cmd\":\"advance\",\"seconds\":${2:-1.5}}"; ask "{\"cmd\":\"screenshot\",\"file\":\"$DIR/$1.png\"}"; }
click() { ask "{\"cmd\":\"click\",\"path\":\"$1\"}"; ask "{\"cmd\":\"advance\",\"seconds\":${2:-1.5}}"; }
visible() { ask "{\"cmd\":\"find\",\"path\":\"$1\"}"; [[ $ANSWER == *'"visible":true'* ]]; }
wait_for() { ask "{\"cmd\":\"wait\",\"path\":\"$1\",\"visible\":true,\"timeout\":${2:-20}}"; [[ $ANSWER == *'"ok":true'* ]]; }

# Starts one client for $lang at $size (DIR, W and H set for it) with any extra switches
# given, and waits for its title screen; false, with a line saying so, when it never comes.
start_client() {
  DIR="$OUT/$lang/$size"
  mkdir -p "$DIR"
  W=${size%x*}; H=${size#*x}
  coproc CLIENT { "$BUILD/quillora" --headless --virtual-time --control stdio --size "$size" --lang "$lang" \
    --server "$SERVER_URL" --data-dir "$STATE/client-$lang-$size" "$@" 2>"$DIR/client.log"; }
  wait_for "/UICanvas/TitleScreen/Bottom/BtnPlayNow" || { echo "$lang $size: no title screen"; return 1; }
}
