#!/usr/bin/env bash
# The web app's load figures as a phone on a slow line sees them: builds the site, then runs
# tests/browser/load-bench.mjs (Chromium's throttling at 1.6 Mbit/s down, 750 kbit/s up and a 4x
# slower CPU; first visit, then second visits with the network cut). Prints medians and runs.
#   bench/web_load.sh [RUNS] [LATENCY_MS]      (default 5 runs, no added latency)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only >/dev/null
node tests/browser/load-bench.mjs build/web/site "${1:-5}" "${2:-0}"
