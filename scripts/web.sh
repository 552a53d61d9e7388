#!/usr/bin/env bash
# Builds the app for the browser into one folder (build/web/site: index.html, orbfall.js,
# orbfall.wasm with the locales and themes packed in, and the two font faces) and serves it on
# localhost.
#   scripts/web.sh [PORT]        build, then serve on http://localhost:PORT/ (default 8080)
#   scripts/web.sh --build-only  build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Emscripten's optimizer needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web
[ "${1:-}" = "--build-only" ] && exit 0
port="${1:-8080}"
echo "web: serving build/web/site on http://localhost:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
