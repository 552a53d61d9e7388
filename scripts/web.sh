#!/usr/bin/env bash
# Builds the app for the browser into one folder (build/web/site: the page with its loading
# screen, orbfall.js, orbfall.wasm with the locales and themes packed in, the two font faces cut
# down to the app's glyphs, the icons, the web app manifest and the service worker that keeps the
# site for offline play, each file precompressed beside it) and serves it on localhost with the
# headers it needs (scripts/serve-site.py). The icons are drawn by the desktop app, which is built
# first (the release preset's orbfall).
#   scripts/web.sh [PORT]        build, then serve on http://localhost:PORT/ (default 8080)
#   scripts/web.sh --build-only  build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Emscripten's optimizer needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
cmake --preset release >/dev/null
cmake --build --preset release-app
cmake --preset web >/dev/null
cmake --build --preset web
[ "${1:-}" = "--build-only" ] && exit 0
port="${1:-8080}"
echo "web: serving build/web/site on http://localhost:$port/ (Ctrl-C stops)"
exec /usr/bin/python3 scripts/serve-site.py build/web/site "$port"
