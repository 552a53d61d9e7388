#!/usr/bin/env bash
# The score server's load figures on the loopback (bench/README.md, "Score server"): 1,000
# simulated players (bench/server/ServerLoad.cpp) each submit a 200-move record while readers ask
# for the leaderboard at 500 reads a second; once on SQLite and once on PostgreSQL (a cluster of
# its own in a temporary folder) with one replay worker (the figures per core), then on
# PostgreSQL while the server is killed and restarted and PostgreSQL is restarted under the load:
# every accepted submission must be ranked once (0 lost, 0 duplicated).
# Usage: bench/server_load.sh [PLAYERS]      (bounded: about a minute in all)
set -euo pipefail
cd "$(dirname "$0")/.."
players=${1:-1000}
cmake --preset release >/dev/null
cmake --build --preset release --target orbfall-server orbfall_server_load >/dev/null
server=build/release/orbfall-server
load=build/release/bench/orbfall_server_load
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  [ -n "${pgbin:-}" ] && as_pg "$pgbin/pg_ctl" -D "$work/pg" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
limits=(--quiet --address-rate 100000000 --new-player-rate 100000000 --player-rate 1000000
  --http-threads 64)
port=18188

start_server() { # args...: starts the server in the background, waits for its health
  "$server" --port "$port" "${limits[@]}" "$@" >>"$work/server.log" 2>&1 &
  server_pid=$!
  pids+=("$server_pid")
  for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "server_load: the server did not start (log: $work/server.log)" >&2
  cat "$work/server.log" >&2
  exit 1
}

figures() { # label, then the load tool's output on stdin
  local label=$1
  awk -v l="$label" '$1 != "health" { printf "%-28s %-22s %s\n", l, $1, $2 }'
}

cores=$(nproc)
echo "server_load: $players players, 200 moves each, $cores cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# SQLite, one replay worker.
start_server --data "$work/sqlite" --workers 1
"$load" --url "http://127.0.0.1:$port" --players "$players" --moves 200 --reads 500 | figures "sqlite, 1 worker"
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true

# PostgreSQL: a cluster of its own (as the postgres user when run as root).
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
[ "$(id -u)" -eq 0 ] && chown postgres "$work"
as_pg "$pgbin/initdb" -D "$work/pg" -U orbfall -A trust -E UTF8 --no-instructions >/dev/null
pg_start() {
  as_pg "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w -o "-k $work -p 5432 -c listen_addresses=''" start >/dev/null
}
pg_start
url="postgresql://orbfall@/postgres?host=$work&port=5432"
psql_count() { as_pg psql -At -h "$work" -p 5432 -U orbfall postgres -c "$1"; }

start_server --postgres "$url" --workers 1
"$load" --url "http://127.0.0.1:$port" --players "$players" --moves 200 --reads 500 | figures "postgres, 1 worker"
kill "$server_pid"
wait "$server_pid" 2>/dev/null || true

# Restarts under load: the server killed (SIGKILL) and started again, then PostgreSQL restarted.
psql_count "TRUNCATE players, seeds, submissions, scores, achievements" >/dev/null
start_server --postgres "$url" --workers 4
"$load" --url "http://127.0.0.1:$port" --players "$players" --moves 200 --reads 500 >"$work/restart.out" &
load_pid=$!
pids+=("$load_pid")
sleep 0.7
kill -9 "$server_pid"
wait "$server_pid" 2>/dev/null || true
echo "server_load: server killed under load" >&2
sleep 0.5
start_server --postgres "$url" --workers 4
sleep 0.7
as_pg "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null
echo "server_load: PostgreSQL stopped under load" >&2
sleep 0.5
pg_start
echo "server_load: PostgreSQL started again" >&2
rc=0
wait "$load_pid" || rc=$?
figures "postgres, restarts" <"$work/restart.out"
accepted=$(awk '$1 == "accepted" { print $2 }' "$work/restart.out")
stored=$(psql_count "SELECT count(*) FROM submissions")
distinct=$(psql_count "SELECT count(DISTINCT digest) FROM submissions")
ranked=$(psql_count "SELECT count(*) FROM submissions WHERE status = 'ranked'")
entries=$(psql_count "SELECT count(*) FROM scores WHERE board = 'all'")
printf "%-28s %-22s %s\n" "postgres, restarts" stored "$stored" "postgres, restarts" \
  stored_ranked "$ranked" "postgres, restarts" duplicated "$((stored - distinct))" \
  "postgres, restarts" board_entries "$entries"
if [ "$rc" -ne 0 ] || [ "$stored" != "$accepted" ] || [ "$ranked" != "$accepted" ] ||
  [ "$entries" != "$accepted" ]; then
  echo "server_load: submissions were lost or duplicated (log: $work/server.log)" >&2
  exit 1
fi
echo "server_load: 0 lost, 0 duplicated"
