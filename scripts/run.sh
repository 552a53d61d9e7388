#!/usr/bin/env bash
# Installs what is missing, builds a release build, and starts the game. Extra arguments go to
# the game (for example --headless --frames 60).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
# Only the game itself: the tests and benchmarks are built by scripts/test.sh.
cmake --build --preset release --target orbfall
exec build/release/orbfall "$@"
