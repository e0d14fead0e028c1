#!/usr/bin/env bash
# Runs CMD with a throw-away PostgreSQL cluster: initdb in a temporary folder,
# a free loopback port, trust authentication for the local user only; the
# cluster is stopped and deleted when CMD ends, whatever its outcome.
#   scripts/with-postgres.sh ctest --test-dir build-server
# CMD sees QUILLORA_TEST_PG=postgresql://USER@127.0.0.1:PORT/postgres
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 CMD [ARGS...]" >&2; exit 2
fi

PGBIN=""
for d in /usr/lib/postgresql/*/bin; do
  [ -x "$d/initdb" ] && PGBIN="$d"
done
if [ -z "$PGBIN" ]; then
  echo "with-postgres: PostgreSQL is not installed (scripts/setup.sh installs it)" >&2; exit 1
fi

RUNAS=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root: run the cluster as the nobody user.
  RUNAS=(runuser -u nobody --)
fi

DIR=$(mktemp -d /tmp/quillora-pg.XXXXXX)
chmod 0755 "$DIR"
DATA="$DIR/data"
mkdir -m 0700 "$DATA"
[ ${#RUNAS[@]} -gt 0 ] && chown nobody "$DIR" "$DATA"
DBUSER=$(${RUNAS[@]+"${RUNAS[@]}"} id -un)

cleanup() {
  ${RUNAS[@]+"${RUNAS[@]}"} "$PGBIN/pg_ctl" -D "$DATA" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$DIR"
}
trap cleanup EXIT INT TERM

${RUNAS[@]+"${RUNAS[@]}"} "$PGBIN/initdb" -D "$DATA" -A trust -U "$DBUSER" -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 ||
  { cat "$DIR/initdb.log" >&2; exit 1; }

# A random high port; if it is taken the start fails and another is tried.
started=0
for attempt in 1 2 3 4 5 6 7 8; do
  PORT=$((20000 + RANDOM % 30000))
  if ${RUNAS[@]+"${RUNAS[@]}"} "$PGBIN/pg_ctl" -D "$DATA" -l "$DIR/server.log" -w -t 30 \
      -o "-h 127.0.0.1 -p $PORT -k $DIR -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null 2>&1; then
    started=1; break
  fi
done
if [ $started -ne 1 ]; then
  echo "with-postgres: the cluster did not start" >&2; cat "$DIR/server.log" >&2 || true; exit 1
fi

export QUILLORA_TEST_PG="postgresql://$DBUSER@127.0.0.1:$PORT/postgres"
echo "with-postgres: $QUILLORA_TEST_PG" >&2
set +e
"$@"
rc=$?
set -e
exit $rc
