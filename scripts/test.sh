#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: a debug build (light debug
# info, for speed), then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a fixed number of runs of the two fuzzers (preferences, scenario scripts), and last the
# optimized game and benchmarks that scripts/run.sh and bench/ use, with a short headless smoke
# run, its desktop package (installed, started and removed), and the web build with its browser
# test in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Every core runs tests: the soaks of the games are the longest and come in shards.
jobs=$(nproc 2>/dev/null || echo 2)
for preset in check asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j "$jobs"
done
# The fuzzers (clang, libFuzzer): a fixed number of runs of each from a fixed seed.
bash scripts/fuzz.sh 600 1
cmake --preset release >/dev/null
cmake --build --preset release-app
build/release/orbfall --headless --frames 120
build/release/orbfall --headless --bot orbfall --moves 200 --seed 1 >/dev/null
# The desktop package: installed into a prefix and validated, then the .deb installed, started
# and removed.
bash scripts/package-test.sh
bash scripts/web-test.sh
echo "test.sh: all tests passed"
