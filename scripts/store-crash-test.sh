#!/usr/bin/env bash
# Kills a store-writing process at random moments many times over (the in-suite test runs 120
# rounds). Usage: scripts/store-crash-test.sh [ROUNDS] [SEED] [BUILD_DIR]
set -euo pipefail
rounds=${1:-2000}
seed=${2:-0}
build=${3:-build/debug}
cd "$(dirname "$0")/.."
ORBFALL_CRASH_ROUNDS=$rounds ORBFALL_CRASH_SEED=$seed \
  "$build/tests/orbfall_tests" --gtest_filter='StoreCrashTest.*'
