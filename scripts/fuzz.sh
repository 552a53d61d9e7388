#!/usr/bin/env bash
# Builds the preference fuzzer with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)
# and runs it for a fixed number of runs from a fixed seed, starting from the checked-in corpus:
# the same runs every time, as CI does. A crash, hang or sanitizer report fails the script and
# leaves the input that caused it in build/fuzz/ (replay: build/fuzz/fuzz/orbfall_fuzz_prefs FILE).
# Usage: scripts/fuzz.sh [RUNS] [SEED]     (longer hunts: run the binary with -max_total_time=N)
set -euo pipefail
runs=${1:-600}
seed=${2:-1}
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp fuzz/corpus/* "$corpus"/
echo "fuzz.sh: $runs runs, seed $seed"
log=build/fuzz/fuzz.log
rc=0
build/fuzz/fuzz/orbfall_fuzz_prefs "$corpus" -runs="$runs" -seed="$seed" -max_len=4096 \
  -len_control=0 -timeout=30 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/ \
  -print_final_stats=1 >"$log" 2>&1 || rc=$?
# The progress lines and the suggested dictionary are noise here; findings and stats are not.
sed '/Recommended dictionary/,/End of recommended dictionary/d' "$log" |
  grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' || true
# libFuzzer ends with 72 when interrupted (and the shell says 130): a stop, not a finding.
if [ "$rc" -eq 72 ] || [ "$rc" -eq 130 ]; then
  echo "fuzz.sh: interrupted before the $runs runs were done (no finding so far; log: $log)" >&2
  exit 130
fi
if [ "$rc" -ne 0 ]; then
  echo "fuzz.sh: FAILED (exit code $rc); the input that caused it is in build/fuzz/ (full log: $log)" >&2
  exit 1
fi
echo "fuzz.sh: no crash, hang or sanitizer report in $runs runs"
