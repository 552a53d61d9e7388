#!/usr/bin/env bash
# Kills a store-writing process at random moments many times over (the in-suite test runs 120
# rounds). Usage: scripts/store-crash-test.sh [ROUNDS] [SEED] [BUILD_DIR]
# BUILD_DIR defaults to build/check, the suite that scripts/test.sh builds (built here if missing).
set -euo pipefail
rounds=${1:-2000}
seed=${2:-0}
build=${3:-}
cd "$(dirname "$0")/.."
if [ -z "$build" ]; then
  build=build/check
  if [ ! -x "$build/tests/orbfall_tests" ]; then
    bash scripts/install-deps.sh >&2
    cmake --preset check >/dev/null
    cmake --build --preset check >&2
  fi
fi
[ -x "$build/tests/orbfall_tests" ] || {
  echo "store-crash-test: no test suite at $build/tests/orbfall_tests" >&2
  exit 2
}
ORBFALL_CRASH_ROUNDS=$rounds ORBFALL_CRASH_SEED=$seed \
  "$build/tests/orbfall_tests" --gtest_filter='StoreCrashTest.*'
