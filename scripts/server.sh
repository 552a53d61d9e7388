#!/usr/bin/env bash
# Builds the score server and starts it on ./server-data (SQLite) at port 8088; any arguments go
# to the server (--postgres URL, --port N...). Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target orbfall-server
args=("$@")
if [ ${#args[@]} -eq 0 ]; then args=(--data server-data --port 8088); fi
exec build/release/orbfall-server "${args[@]}"
