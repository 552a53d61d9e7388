#!/usr/bin/env bash
# Builds the web app and runs the browser test on it in the system's headless Chromium (at a
# phone's size, 390 x 844 at ratio 3). Fails when the test fails. Screenshots (the loading
# screen, the menu, upright and turned, the update prompt, Orbfall, Block Stack, every game of the
# catalogue as it opens) and figures (first menu frame, offline start, CPU per frame, sizes) go to
# build/web/browser-test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
out=build/web/browser-test
mkdir -p "$out"
site=build/web/site
size() { stat -c %s "$1"; }
# What a first visit transfers: each file as the server sends it to a browser that takes
# brotli (its .br copy where it has one).
sent=0
for f in "$site"/*; do
  case "$f" in *.br|*.gz) continue ;; esac
  if [ -f "$f.br" ]; then sent=$((sent + $(size "$f.br"))); else sent=$((sent + $(size "$f"))); fi
done
printf '{"wasmBytes":%s,"jsBytes":%s,"wasmBrotliBytes":%s,"jsBrotliBytes":%s,"siteBrotliBytes":%s}\n' \
  "$(size $site/orbfall.wasm)" "$(size $site/orbfall.js)" "$(size $site/orbfall.wasm.br)" \
  "$(size $site/orbfall.js.br)" "$sent" >"$out/sizes.json"
echo "web-test: sizes $(cat "$out/sizes.json")"
node tests/browser/browser-test.mjs "$site" "$out"
# A desktop client and this browser client on one local score server, each seeing the other's
# game on its leaderboard screen.
cmake --preset release >/dev/null
cmake --build --preset release --target orbfall orbfall-server >/dev/null
node tests/browser/server-clients.mjs "$site" build/release/orbfall build/release/orbfall-server \
  "$out/server-clients"
