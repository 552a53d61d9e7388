#!/usr/bin/env bash
# Builds the fuzzers with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs
# each for a fixed number of runs from a fixed seed, starting from its checked-in corpus: the
# preference loader (fuzz/corpus), the browser's saved preferences text (fuzz/prefs-text-corpus:
# deep nesting, lone surrogates), scenario scripts (fuzz/script-corpus, with fuzz/script.dict) and
# game records (fuzz/record-corpus: records of each game's bot) and the score server's requests
# (fuzz/server-corpus: one of each route, records among them).
# The same runs every time, as CI does. A crash, hang or sanitizer report fails the script and
# leaves the input that caused it in build/fuzz/ (replay: build/fuzz/fuzz/orbfall_fuzz_NAME FILE).
# Usage: scripts/fuzz.sh [RUNS] [SEED]     (longer hunts: run a binary with -max_total_time=N)
set -euo pipefail
runs=${1:-600}
seed=${2:-1}
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz NAME CORPUS [libFuzzer options...]
fuzz() {
  local name=$1 corpus=$2
  shift 2
  mkdir -p "$work/$name"
  cp "$corpus"/* "$work/$name"/
  local log=build/fuzz/fuzz-$name.log rc=0
  echo "fuzz.sh: $name, $runs runs, seed $seed"
  "build/fuzz/fuzz/orbfall_fuzz_$name" "$work/$name" -runs="$runs" -seed="$seed" -len_control=0 \
    -timeout=30 -rss_limit_mb=4096 -artifact_prefix=build/fuzz/ -print_final_stats=1 "$@" \
    >"$log" 2>&1 || rc=$?
  # The progress lines and the suggested dictionary are noise here; findings and stats are not.
  sed '/Recommended dictionary/,/End of recommended dictionary/d' "$log" |
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse|RELOAD)|NEW_FUNC' || true
  # libFuzzer ends with 72 when interrupted (and the shell says 130): a stop, not a finding.
  if [ "$rc" -eq 72 ] || [ "$rc" -eq 130 ]; then
    echo "fuzz.sh: interrupted before the $runs runs of $name were done (no finding so far; log: $log)" >&2
    exit 130
  fi
  if [ "$rc" -ne 0 ]; then
    echo "fuzz.sh: $name FAILED (exit code $rc); the input that caused it is in build/fuzz/ (full log: $log)" >&2
    exit 1
  fi
}

fuzz prefs fuzz/corpus -max_len=4096
fuzz prefs_text fuzz/prefs-text-corpus -max_len=4096
fuzz script fuzz/script-corpus -max_len=4096 -dict=fuzz/script.dict
fuzz record fuzz/record-corpus -max_len=4096
fuzz server fuzz/server-corpus -max_len=8192
echo "fuzz.sh: no crash, hang or sanitizer report in $runs runs of each fuzzer"
