#!/usr/bin/env bash
# Whole-process benchmarks of the game binary; prints a Markdown table of medians (and the runs
# behind each) for bench/README.md. Usage:
#   bench/process_bench.sh [--runs N] [--headless-only] [--only PARTS] [path/to/orbfall]
# PARTS, comma-separated: start, bots, allocations, window-start, frames, memory, idle (all by
# default).
# Without a binary it installs what is missing and builds this checkout's release game first
# (build/release/orbfall). The window figures run under Xvfb (a private display) unless DISPLAY
# is set; --headless-only skips them.
#
# Headless:  start to first frame (menu, Orbfall); a 1,000-move bot run of each finished game on
#            a real SQLite store: game seconds simulated per real second, store commit cost per
#            move, peak memory; peak memory of 1,000 against 10,000 moves (it must not grow) and
#            the longest single commit of the 10,000-move runs.
# Window:    start to first presented frame; CPU per frame (p50 / p99, and the engine's part) with
#            the Orbfall bot playing a continued high-level game; CPU per frame of a screen where
#            nothing moves; resident memory after 5,000 and 50,000 frames of bot play; CPU of an
#            idle menu and of an idle Orbfall game over 10 s; peak memory of the window process.
# Floors:    each figure beside what the machine costs for the least of the same kind, measured
#            in the same run (build/release/bench/orbfall_floor): a trivial SDL program opening a
#            window and presenting a frame, clear-and-present alone, plain SQLite with 70 upserts
#            per transaction; the ratio column is figure / floor. Engine allocations per frame
#            come from orbfall_bench's allocation counter.
set -euo pipefail

runs=5
headless_only=0
only=""
bin=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift ;;
    --headless-only) headless_only=1 ;;
    --only) only=",$2,"; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) bin="$1" ;;
  esac
  shift
done
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -z "$bin" ]; then
  # The release game of this checkout, with what it needs installed and built first.
  bash "$root/scripts/install-deps.sh" >&2
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release-app >&2)
  bin="$root/build/release/orbfall"
fi
floor_bin="$(dirname "$bin")/bench/orbfall_floor"
bench_bin="$(dirname "$bin")/bench/orbfall_bench"
if [ ! -x "$bin" ]; then
  echo "process_bench: no binary at $bin" >&2
  exit 2
fi
case "$runs" in ''|*[!0-9]*|0) echo "process_bench: --runs needs a positive number" >&2; exit 2 ;; esac

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

now_us() { echo $(( $(date +%s%N) / 1000 )); }
# CPU time of a process, every thread's (those that ended too), in nanoseconds: clock ticks
# would give 0.1 % of a core over 10 s as their smallest step.
cpu_ns() { kill -0 "$1" 2>/dev/null && "$floor_bin" cpu "$1"; }
hwm_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }
median() { sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}'; }
# "a b c" of the runs, for the table's last column.
joined() { tr '\n' ' ' | sed 's/ $//'; }
fail() { echo "process_bench: $1" >&2; [ -n "${2:-}" ] && cat "$2" >&2; exit 1; }

rows=()
# figure, median, command, runs [, floor, ratio]
row() { rows+=("| $1 | $2 | ${5:--} | ${6:--} | $3 | $4 |"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.1fx", a / b; else print "-"}'; }
# The same to a hundredth, for figures that must stay within a few percent.
ratio2() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2fx", a / b; else print "-"}'; }

# --- floors -----------------------------------------------------------------------------------

floor_sqlite_longest="" floor_sqlite_median=""
floor_store() {
  [ -x "$floor_bin" ] || return 0
  local out=() med=() dir="$work/floor-db"
  for _ in $(seq "$runs"); do
    rm -rf "$dir"; mkdir -p "$dir"
    local line
    line=$("$floor_bin" sqlite "$dir" 10000) || fail "the SQLite floor failed"
    med+=("$(sed 's/.*median=\([0-9.]*\).*/\1/' <<<"$line")")
    out+=("$(sed 's/.*longest=\([0-9.]*\).*/\1/' <<<"$line")")
  done
  floor_sqlite_median=$(printf '%s\n' "${med[@]}" | median)
  floor_sqlite_longest=$(printf '%s\n' "${out[@]}" | median)
}

floor_start_ms="" floor_frame_p50="" floor_frame_p99=""
floor_window() {
  [ -x "$floor_bin" ] || return 0
  local starts=() p50s=() p99s=()
  for _ in $(seq "$runs"); do
    local t0 at line
    t0=$(now_us)
    line=$("$floor_bin" start) || fail "the window floor failed"
    at=$(grep -o 'epoch_us=[0-9]*' <<<"$line" | grep -o '[0-9]*$')
    starts+=("$(( (at - t0) / 1000 ))")
    line=$("$floor_bin" frames 900) || fail "the frame floor failed"
    p50s+=("$(sed 's/.*p50=\([0-9]*\).*/\1/' <<<"$line")")
    p99s+=("$(sed 's/.*p99=\([0-9]*\).*/\1/' <<<"$line")")
  done
  floor_start_ms=$(printf '%s\n' "${starts[@]}" | median)
  floor_frame_p50=$(printf '%s\n' "${p50s[@]}" | median)
  floor_frame_p99=$(printf '%s\n' "${p99s[@]}" | median)
}

# --- headless ---------------------------------------------------------------------------------

headless_start() {
  local scene="$1" log="$work/start.log" out=()
  for _ in $(seq "$runs"); do
    local t0 at
    t0=$(now_us)
    "$bin" --headless --verbose --scene "$scene" >"$log" 2>&1 || fail "headless start of $scene failed" "$log"
    at=$(grep -o 'headless: first frame done (epoch_us=[0-9]*' "$log" | grep -o '[0-9]*$') ||
      fail "no first-frame line" "$log"
    out+=("$(awk -v a="$at" -v b="$t0" 'BEGIN {printf "%.1f", (a - b) / 1000}')")
  done
  local all
  all=$(printf '%s\n' "${out[@]}")
  row "Start to first frame, headless, $scene" "$(median <<<"$all") ms" \
    "\`orbfall --headless --verbose --scene $scene\`" "$(joined <<<"$all")"
}

# One bot run on a fresh SQLite store; prints
# "speed commit_us_per_move peak_mib longest_commit_ms longest_unpreempted_commit_ms".
bot_run() {
  local game="$1" moves="$2" seed="$3"
  local dir="$work/store-$game-$seed-$moves" log="$work/bot-$game-$seed-$moves.log"
  rm -rf "$dir"
  mkdir -p "$dir"
  "$bin" --headless --bot "$game" --games 1000000 --moves "$moves" --seed "$seed" \
    --data-dir "$dir" >"$log" 2>&1 || fail "bot run failed" "$log"
  grep -q 'invariant failures: 0' "$log" || fail "the bot saw invariant failures" "$log"
  local speed per_move peak longest unpreempted
  speed=$(grep -o '([0-9.]*x real time)' "$log" | grep -o '[0-9.]*')
  per_move=$(grep -o '[0-9.]* us per move' "$log" | grep -o '^[0-9.]*')
  peak=$(grep -o 'peak resident [0-9.]*' "$log" | grep -o '[0-9.]*$')
  longest=$(grep -o 'longest [0-9.]* ms' "$log" | grep -o '[0-9.]*')
  unpreempted=$(grep -o 'longest not preempted [0-9.]* ms' "$log" | grep -o '[0-9.]*')
  echo "$speed $per_move $peak $longest $unpreempted"
}

headless_bots() {
  local game res
  # The games that have a bot, from the game catalogue.
  for game in $("$bin" --list-games | awk '$4 == "bot" { print $1 }'); do
    local speeds=() commits=() peaks=() broken=""
    for r in $(seq "$runs"); do
      # A run that fails (its bot found the game broken, or its saves were lost) gets a row that says
      # so, and the other games go on.
      res=$(bot_run "$game" 1000 "$r") || { broken="seed $r"; break; }
      read -r s c p _ <<<"$res"
      speeds+=("$s") commits+=("$c") peaks+=("$p")
    done
    local cmd="\`orbfall --headless --bot $game --games 1000000 --moves 1000 --seed N --data-dir DIR\`"
    if [ -n "$broken" ]; then
      row "1,000-move $game bot run" "failed" "$cmd" "the run failed at $broken (its log above)"
      continue
    fi
    local all
    all=$(printf '%s\n' "${speeds[@]}")
    row "Game seconds simulated per real second, $game bot, headless" "$(median <<<"$all")x" "$cmd" "$(joined <<<"$all")"
    all=$(printf '%s\n' "${commits[@]}")
    row "Store commit cost per move (SQLite), $game bot" "$(median <<<"$all") us" "$cmd" "$(joined <<<"$all")"
    all=$(printf '%s\n' "${peaks[@]}")
    row "Peak memory, 1,000-move $game bot run" "$(median <<<"$all") MiB" "$cmd" "$(joined <<<"$all")"
  done
  local long=() longest=() unpreempted=() broken=""
  local all cmd="\`orbfall --headless --bot orbfall --games 1000000 --moves 10000 --seed N --data-dir DIR\`"
  for r in $(seq "$runs"); do
    # A run whose bot found the game broken gets a row that says so; the others still count.
    res=$(bot_run orbfall 10000 "$r") || { broken="$broken $r"; continue; }
    read -r _ _ p l lc <<<"$res"
    long+=("$p") longest+=("$l") unpreempted+=("$lc")
  done
  [ -n "$broken" ] && row "10,000-move orbfall bot run" "failed" "$cmd" "seeds$broken failed (their logs above)"
  [ ${#long[@]} -gt 0 ] || return 0
  all=$(printf '%s\n' "${long[@]}")
  row "Peak memory, 10,000-move orbfall bot run (against 1,000 above)" "$(median <<<"$all") MiB" \
    "$cmd" "$(joined <<<"$all")"
  # The longest single commit: what saving can cost one frame (the journal is folded elsewhere).
  all=$(printf '%s\n' "${longest[@]}")
  local m us
  m=$(median <<<"$all")
  us=$(awk -v m="$m" 'BEGIN {printf "%.0f", m * 1000}')
  row "Longest store commit, 10,000-move orbfall bot run" "$m ms" "$cmd" "$(joined <<<"$all")" \
    "${floor_sqlite_longest:+$(awk -v u="$floor_sqlite_longest" 'BEGIN {printf "%.2f", u / 1000}') ms (plain SQLite: longest of 10,000 commits of 70 upserts, median $floor_sqlite_median us)}" \
    "$(ratio "$us" "$floor_sqlite_longest")"
  # The same without the commits during which the system gave the CPU to other work (on a shared
  # machine, one scheduler tick: 4 ms); waits for the disk or a lock still count.
  all=$(printf '%s\n' "${unpreempted[@]}")
  row "Longest store commit not preempted by the system, same runs" "$(median <<<"$all") ms" \
    "(same runs)" "$(joined <<<"$all")"
}

# --- window -----------------------------------------------------------------------------------

start_display() {
  if [ -n "${DISPLAY:-}" ]; then return; fi
  command -v Xvfb >/dev/null || fail "Xvfb is not installed (apt-get install xvfb), or use --headless-only"
  local display=""
  for n in $(seq 90 130); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  [ -n "$display" ] || fail "no free X display number"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && return; sleep 0.1; done
  fail "Xvfb did not start"
}

window_start() {
  local label="$1"; shift
  local log="$work/wstart.log" out=()
  for _ in $(seq "$runs"); do
    local dir="$work/wstart" t0 at
    rm -rf "$dir"
    mkdir -p "$dir"
    t0=$(now_us)
    "$bin" --verbose --quit-after 1 --data-dir "$dir" "$@" >"$log" 2>&1 || fail "window start failed" "$log"
    at=$(grep -o 'first frame presented.*epoch_us=[0-9]*' "$log" | grep -o '[0-9]*$') ||
      fail "no first frame" "$log"
    out+=("$(( (at - t0) / 1000 ))")
  done
  local all m
  all=$(printf '%s\n' "${out[@]}")
  m=$(median <<<"$all")
  row "Start to first presented frame, window, menu ($label)" "$m ms" \
    "\`orbfall --verbose --quit-after 1 --data-dir NEW_DIR${*:+ $*}\`" "$(joined <<<"$all")" \
    "${floor_start_ms:+$floor_start_ms ms (trivial SDL window)}" "$(ratio "$m" "$floor_start_ms")"
}

# CPU per frame of one game at its busiest: a game saved mid-play by the headless bot (150 moves,
# seed 1), continued in a window by the watched bot, every one of 900 frames presented.
busy_frames() {
  local game="$1" p50s=() p99s=() e50s=() e99s=() firsts=() levels=() log="$work/busy.log"
  local saved="$work/busy-save-$game"
  rm -rf "$saved"
  mkdir -p "$saved"
  "$bin" --headless --bot "$game" --moves 150 --seed 1 --data-dir "$saved" >"$log" 2>&1 ||
    fail "could not prepare the busy $game game" "$log"
  for r in $(seq "$runs"); do
    local dir="$work/busy-$game-$r"
    rm -rf "$dir"
    cp -r "$saved" "$dir"
    "$bin" --bot "$game" --watch --software-renderer --games 1000000 --bench-frames 900 \
      --seed "$r" --data-dir "$dir" >"$log" 2>&1 || fail "the watched $game bot run failed" "$log"
    local bench
    bench=$(grep -o 'bench: frames=.*' "$log") || fail "no bench line" "$log"
    p50s+=("$(sed 's/.*cpu_per_frame_us p50=\([0-9]*\).*/\1/' <<<"$bench")")
    p99s+=("$(sed 's/.*cpu_per_frame_us p50=[0-9]* p99=\([0-9]*\).*/\1/' <<<"$bench")")
    e50s+=("$(sed 's/.*engine_us p50=\([0-9]*\).*/\1/' <<<"$bench")")
    e99s+=("$(sed 's/.*engine_us p50=[0-9]* p99=\([0-9]*\).*/\1/' <<<"$bench")")
    firsts+=("$(sed 's/.*first_second_max_us=\([0-9]*\).*/\1/' <<<"$bench")")
    levels+=("$(grep -o 'highest level [0-9]*' "$log" | grep -o '[0-9]*$')")
  done
  local ms='{printf "%.2f", $1 / 1000}' a b c d f lv
  a=$(printf '%s\n' "${p50s[@]}") b=$(printf '%s\n' "${p99s[@]}")
  c=$(printf '%s\n' "${e50s[@]}") d=$(printf '%s\n' "${e99s[@]}")
  f=$(printf '%s\n' "${firsts[@]}")
  lv=$(printf '%s\n' "${levels[@]}" | joined)
  local cmd="\`orbfall --bot $game --watch --software-renderer --games 1000000 --bench-frames 900 --seed N --data-dir COPY_OF_SAVE\` (the save: \`--headless --bot $game --moves 150 --seed 1\`)"
  local m50 m99 mf
  m50=$(median <<<"$a") m99=$(median <<<"$b") mf=$(median <<<"$f")
  row "CPU per frame p50 / p99, $game bot playing (levels $lv), window" \
    "$(awk "$ms" <<<"$m50") / $(awk "$ms" <<<"$m99") ms" "$cmd" \
    "p50 $(awk "$ms"' {printf " "}' <<<"$a" | sed 's/ $//'); p99 $(awk "$ms"' {printf " "}' <<<"$b" | sed 's/ $//')" \
    "${floor_frame_p50:+$(awk "$ms" <<<"$floor_frame_p50") / $(awk "$ms" <<<"$floor_frame_p99") ms (clear and present)}" \
    "$(ratio "$m50" "$floor_frame_p50") / $(ratio "$m99" "$floor_frame_p99")"
  row "... of which the engine's frame (logic and draw list) p50 / p99" \
    "$(median <<<"$c" | awk "$ms") / $(median <<<"$d" | awk "$ms") ms" "(same runs)" \
    "p50 $(awk "$ms"' {printf " "}' <<<"$c" | sed 's/ $//'); p99 $(awk "$ms"' {printf " "}' <<<"$d" | sed 's/ $//')"
  row "... worst frame of the continued game's first second (60 frames)" \
    "$(awk "$ms" <<<"$mf") ms" "(same runs)" "$(awk "$ms"' {printf " "}' <<<"$f" | sed 's/ $//')" \
    "${floor_frame_p99:+$(awk "$ms" <<<"$floor_frame_p99") ms (clear and present, p99)}" \
    "$(ratio "$mf" "$floor_frame_p99")"
}

# CPU per frame of a screen where nothing moves: the Orbfall game waiting for the next drop,
# one frame every loop (nothing to present).
still_frames() {
  local p50s=() p99s=() log="$work/still.log"
  for _ in $(seq "$runs"); do
    "$bin" --script "$root/bench/scenarios/idle_orbfall.scenario" --ads off --software-renderer \
      --bench-frames 600 >"$log" 2>&1 || fail "the still-screen run failed" "$log"
    local bench
    bench=$(grep -o 'bench: frames=.*' "$log") || fail "no bench line" "$log"
    p50s+=("$(sed 's/.*cpu_per_frame_us p50=\([0-9]*\).*/\1/' <<<"$bench")")
    p99s+=("$(sed 's/.*cpu_per_frame_us p50=[0-9]* p99=\([0-9]*\).*/\1/' <<<"$bench")")
  done
  local ms='{printf "%.3f", $1 / 1000}' a b
  a=$(printf '%s\n' "${p50s[@]}") b=$(printf '%s\n' "${p99s[@]}")
  row "CPU per frame p50 / p99, Orbfall game where nothing moves, window" \
    "$(median <<<"$a" | awk "$ms") / $(median <<<"$b" | awk "$ms") ms" \
    "\`orbfall --script bench/scenarios/idle_orbfall.scenario --ads off --software-renderer --bench-frames 600\`" \
    "p50 $(awk "$ms"' {printf " "}' <<<"$a" | sed 's/ $//'); p99 $(awk "$ms"' {printf " "}' <<<"$b" | sed 's/ $//')" \
    "${floor_frame_p50:+$(awk "$ms" <<<"$floor_frame_p50") ms (clear and present)}" \
    "$(ratio "$(median <<<"$a")" "$floor_frame_p50")"
}

# Resident memory of a window session of 200,000 frames of bot play (the watched bot, every frame
# drawn; an hour at 60 Hz is 216,000), as the run logs it every 10,000 frames: the figure at
# 200,000 against the one at 20,000, and the spread of all from 20,000 on (flat: no trend).
memory_rows() {
  local log="$work/mem.log" dir="$work/mem"
  rm -rf "$dir"; mkdir -p "$dir"
  "$bin" --bot orbfall --watch --software-renderer --games 1000000 --bench-frames 200000 \
    --seed 1 --data-dir "$dir" >"$log" 2>&1 || fail "the memory run failed" "$log"
  local at20 at200 low high peak
  at20=$(grep -o 'at frame 20000 resident [0-9.]*' "$log" | grep -o '[0-9.]*$')
  at200=$(grep -o 'at frame 200000 resident [0-9.]*' "$log" | grep -o '[0-9.]*$')
  read -r low high < <(grep -o 'at frame [0-9]* resident [0-9.]*' "$log" |
    awk '$3 >= 20000 { v = $5; if (lo == "" || v < lo) lo = v; if (v > hi) hi = v } END { print lo, hi }')
  peak=$(grep -o 'peak resident [0-9.]*' "$log" | grep -o '[0-9.]*$')
  row "Resident memory of a window session at 20,000 / 200,000 frames of Orbfall bot play (every 10,000 from 20,000 on: $low to $high MiB; peak $peak MiB)" \
    "$at20 / $at200 MiB" \
    "\`orbfall --bot orbfall --watch --software-renderer --games 1000000 --bench-frames 200000 --seed 1\`" \
    "one run" "" "$(ratio2 "$at200" "$at20") (200,000 against 20,000)"
}

# Heap allocations per engine frame in steady state (orbfall_bench's counter; 0 is the goal).
allocation_rows() {
  [ -x "$bench_bin" ] || return 0
  local out name n
  out=$("$bench_bin" --benchmark_filter=FrameAllocations 2>/dev/null) || return 0
  for name in 200DriftingObjects OrbfallBoard; do
    n=$(grep "BM_FrameAllocations_$name" <<<"$out" | grep -o 'allocs_per_frame=[0-9.k]*' | cut -d= -f2)
    row "Heap allocations per engine frame (logic and draw list), $name, steady state" "$n" \
      "\`orbfall_bench --benchmark_filter=FrameAllocations\`" "counted" "0" ""
  done
}

# CPU over 10 s of a screen left alone (3 s after start to 13 s), as % of one core.
idle_cpu() {
  local label="$1" script="$2" out=() peaks=() log="$work/idle.log"
  [ -x "$floor_bin" ] || fail "idle CPU is read through $floor_bin, which is not built"
  for _ in $(seq "$runs"); do
    "$bin" --script "$root/bench/scenarios/$script" --ads off --software-renderer \
      --quit-after 14 >"$log" 2>&1 &
    local pid=$! a b
    sleep 3
    a=$(cpu_ns "$pid") || fail "the $label run ended early" "$log"
    sleep 10
    b=$(cpu_ns "$pid") || fail "the $label run ended early" "$log"
    peaks+=("$(awk -v k="$(hwm_kib "$pid")" 'BEGIN {printf "%.1f", k / 1024}')")
    wait "$pid" || fail "the $label run failed" "$log"
    out+=("$(awk -v t=$((b - a)) 'BEGIN {printf "%.3f", 100 * t / 1e9 / 10}')")
  done
  local all
  all=$(printf '%s\n' "${out[@]}")
  row "CPU of an idle $label over 10 s, window" "$(median <<<"$all") % of a core" \
    "\`orbfall --script bench/scenarios/$script --ads off --software-renderer --quit-after 14\`" "$(joined <<<"$all")"
  all=$(printf '%s\n' "${peaks[@]}")
  row "Peak memory, window process, idle $label" "$(median <<<"$all") MiB" "(same runs)" "$(joined <<<"$all")"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
want() { [ -z "$only" ] || [[ "$only" == *",$1,"* ]]; }
if want start; then
  headless_start Menu
  headless_start OrbfallGame
fi
if want bots; then
  floor_store
  headless_bots
fi
want allocations && allocation_rows
if [ "$headless_only" = 0 ] && { want window-start || want frames || want memory || want idle; }; then
  start_display
  want window-start || want frames && floor_window
  if want window-start; then
    window_start "SDL software renderer" --software-renderer
    window_start "default (no OpenGL probe without a GPU render device)"
  fi
  if want frames; then
    for game in $("$bin" --list-games | awk '$4 == "bot" { print $1 }'); do busy_frames "$game"; done
    still_frames
  fi
  want memory && memory_rows
  if want idle; then
    idle_cpu menu idle_menu.scenario
    idle_cpu "Orbfall game" idle_orbfall.scenario
  fi
fi

echo "Measured $(date -u +%Y-%m-%d) on $(nproc) CPUs ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')), medians of $runs runs, load average $load_before at the start and $(cut -d' ' -f1 /proc/loadavg) at the end:"
echo
echo "| figure | median | floor | ratio | command | runs |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
