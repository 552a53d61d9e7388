#!/usr/bin/env bash
# Whole-process figures of the desktop app on its first scene, in a real window:
#   - time from process start to the first presented frame (median of 5 starts)
#   - CPU time per frame, p50 / p99 over 600 presented frames
#   - CPU use over 10 s of an idle screen
#   - peak resident memory
# Runs under Xvfb unless DISPLAY is set (or always with --xvfb). Usage:
#   bench/desktop_bench.sh [--xvfb] [--software] [path/to/orbfall]
# The binary defaults to build/release/orbfall. --software adds a pass with SDL's software
# renderer next to the default (accelerated where available, e.g. OpenGL on Mesa).
set -euo pipefail

use_xvfb=0
software=0
bin=""
for arg in "$@"; do
  case "$arg" in
    --xvfb) use_xvfb=1 ;;
    --software) software=1 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) bin="$arg" ;;
  esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${bin:-$root/build/release/orbfall}"
if [ ! -x "$bin" ]; then
  echo "desktop_bench: no binary at $bin (build it: cmake --preset release && cmake --build build/release)" >&2
  exit 2
fi

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] || [ "$use_xvfb" = 1 ]; then
  command -v Xvfb >/dev/null || { echo "desktop_bench: Xvfb is not installed (apt-get install xvfb)" >&2; exit 2; }
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi

ticks=$(getconf CLK_TCK)
now_us() { echo $(( $(date +%s%N) / 1000 )); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

run_pass() {
  local label="$1"; shift
  local extra=("$@") log
  log=$(mktemp)

  # 1. Start to first frame: the app logs the wall-clock time of its first present.
  local starts=()
  for _ in 1 2 3 4 5; do
    local t0
    t0=$(now_us)
    "$bin" --verbose --quit-after 1 "${extra[@]}" >"$log" 2>&1 || true
    local at
    at=$(grep -o 'first frame presented.*epoch_us=[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    [ -n "$at" ] || { echo "desktop_bench: no first frame; log:" >&2; cat "$log" >&2; exit 1; }
    starts+=($(( (at - t0) / 1000 )))
  done
  local start_ms
  start_ms=$(printf '%s\n' "${starts[@]}" | median)
  local renderer
  renderer=$(grep -o 'desktop: renderer .*' "$log" | sed 's/desktop: renderer //')

  # 2. CPU per frame over 600 presented frames.
  "$bin" --verbose --bench-frames 600 "${extra[@]}" >"$log" 2>&1 || true
  local bench
  bench=$(grep -o 'bench: frames=.*' "$log" || true)
  [ -n "$bench" ] || { echo "desktop_bench: no bench line; log:" >&2; cat "$log" >&2; exit 1; }
  local p50 p99 proc
  p50=$(sed 's/.*p50=\([0-9]*\).*/\1/' <<<"$bench")
  p99=$(sed 's/.*p99=\([0-9]*\).*/\1/' <<<"$bench")
  proc=$(sed 's/.*process_cpu_per_frame_us=\([0-9]*\).*/\1/' <<<"$bench")

  # 3. Idle CPU over 10 s after the screen settled, and 4. peak memory.
  "$bin" --quit-after 15 "${extra[@]}" >"$log" 2>&1 &
  local pid=$!
  sleep 3
  local c0 c1
  c0=$(cpu_ticks "$pid")
  sleep 10
  c1=$(cpu_ticks "$pid")
  local hwm
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  wait "$pid" || true
  local idle
  idle=$(awk -v d=$((c1 - c0)) -v t="$ticks" 'BEGIN {printf "%.1f", d / t / 10 * 100}')

  echo "[$label] renderer: $renderer"
  echo "[$label] start to first frame: ${start_ms} ms (median of 5: ${starts[*]})"
  echo "[$label] CPU per frame (main thread): p50 ${p50} us, p99 ${p99} us; whole process ${proc} us/frame"
  echo "[$label] idle CPU over 10 s: ${idle} %"
  echo "[$label] peak memory (VmHWM): $((hwm / 1024)) MiB"
  rm -f "$log"
}

echo "desktop_bench: $bin on DISPLAY=$DISPLAY, $(nproc) CPUs"
run_pass default
if [ "$software" = 1 ]; then run_pass software --software-renderer; fi
