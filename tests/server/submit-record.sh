#!/usr/bin/env bash
# orbfall --submit-record against a started orbfall-server: a record of a game started without
# the server goes to the offline board and is ranked; a damaged one is refused before it is sent;
# a server that is not there is said so. Usage: submit-record.sh ORBFALL ORBFALL-SERVER RECORDS
set -euo pipefail
orbfall=$1 server=$2 records=$3
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
"$server" --data "$work/data" --port 0 --quiet >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.05; done
url=$(sed -n 's/.*listening on \(http:[^ ]*\)\/$/\1/p' "$work/out")
out=$("$orbfall" --submit-record "$records/blockstack-880-level11.orbrec" --server "$url" --name Tester)
echo "$out"
grep -q "ranked: score 880 level 11 on the offline board" <<<"$out"
# The same record with one byte changed: the checksum no longer holds.
cp "$records/blockstack-880-level11.orbrec" "$work/forged"
printf '\x7f' | dd of="$work/forged" bs=1 seek=40 conv=notrunc 2>/dev/null
if "$orbfall" --submit-record "$work/forged" --server "$url" 2>"$work/forged.err"; then
  echo "a damaged record was ranked" >&2
  exit 1
fi
cat "$work/forged.err"
kill "$pid"
wait "$pid" 2>/dev/null || true
if "$orbfall" --submit-record "$records/blockstack-880-level11.orbrec" --server "$url" 2>"$work/gone.err"; then
  echo "a server that is gone took a record" >&2
  exit 1
fi
grep -q "cannot be reached" "$work/gone.err"
echo "submit-record: ok"
