#!/usr/bin/env bash
# Builds the web app and runs the browser test on it in the system's headless Chromium (at a
# phone's size, 390 x 844 at ratio 3). Fails when the test fails. Screenshots (the menu, upright
# and turned, Orbfall, Block Stack, every game of the catalogue as it opens) and figures (first
# menu frame, CPU per frame, sizes) go to build/web/browser-test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
out=build/web/browser-test
mkdir -p "$out"
site=build/web/site
size() { stat -c %s "$1"; }
gz() { gzip -9 -c "$1" | wc -c; }
printf '{"wasmBytes":%s,"jsBytes":%s,"wasmGzipBytes":%s,"jsGzipBytes":%s}\n' \
  "$(size $site/orbfall.wasm)" "$(size $site/orbfall.js)" "$(gz $site/orbfall.wasm)" \
  "$(gz $site/orbfall.js)" >"$out/sizes.json"
echo "web-test: sizes $(cat "$out/sizes.json")"
node tests/browser/browser-test.mjs "$site" "$out"
