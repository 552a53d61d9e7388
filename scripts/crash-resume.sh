#!/usr/bin/env bash
# Crash-resume: the app plays headless with its bot on a real SQLite store and is killed with
# SIGKILL at random moments, ROUNDS times over the finished games; after each kill it starts
# again on the same store. Every start must
#   - open, and find in the store exactly the last frame it had committed before the kill (or
#     the frame whose commit the kill interrupted): nothing committed is lost, no frame is half
#     written (the bot's commit journal, --bot-journal, says which frames those are);
#   - continue the saved game as it was saved (the rebuilt grid equals the saved cells, the level
#     and score are the saved ones) and, once the continue has settled, pass every invariant of
#     the game: no half-applied chain is left on the board;
#   - play on, checked after every move, until the next kill.
# One kill in five lands during the start itself. A last clean run per game ends the test.
#
# Usage: scripts/crash-resume.sh [ROUNDS] [SEED] [BINARY]
#   ROUNDS  kills in all, shared by the games (default 200)
#   SEED    seeds the kill moments and the bots (default 1); the same seed makes the same plan
#   BINARY  default: this checkout's release build, installed and built first
set -euo pipefail
rounds=${1:-200}
seed=${2:-1}
root="$(cd "$(dirname "$0")/.." && pwd)"
bin=${3:-}
if [ -z "$bin" ]; then
  # This checkout's release game, with what it needs installed and built first.
  bash "$root/scripts/install-deps.sh" >&2
  (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release-app >&2)
  bin="$root/build/release/orbfall"
fi
[ -x "$bin" ] || {
  echo "crash-resume: no orbfall binary at $bin" >&2
  exit 2
}
# The games that have a bot, from the game catalogue.
mapfile -t games < <("$bin" --list-games | awk '$4 == "bot" { print $1 }')
[ ${#games[@]} -gt 0 ] || {
  echo "crash-resume: $bin --list-games names no game with a bot" >&2
  exit 2
}

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
RANDOM=$seed

fail() {
  echo "crash-resume: FAILED in round $1 ($2): $3" >&2
  echo "--- output of that run ---" >&2
  cat "$4" >&2
  echo "--- replay the plan: scripts/crash-resume.sh $rounds $seed $bin (store kept in $work)" >&2
  trap - EXIT
  exit 1
}

# Waits until the run has checked the store and continued its game, or has ended.
wait_resumed() {
  local log=$1
  for _ in $(seq 3000); do
    grep -q 'resume: ok' "$log" && return 0
    grep -q 'FAILED' "$log" && return 1
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.01
  done
  return 1
}

echo "crash-resume: $rounds kills over ${games[*]}, seed $seed, $bin"
started=$(date +%s)
early=0
continued=0
for ((round = 1; round <= rounds; ++round)); do
  game=${games[$(( round % ${#games[@]} ))]}
  dir="$work/$game"
  mkdir -p "$dir"
  log="$work/run.log"
  "$bin" --headless --bot "$game" --games 1000000 --seed "$(( seed * 100000 + round ))" \
    --data-dir "$dir" --bot-journal "$dir/journal" >"$log" 2>&1 &
  pid=$!
  if (( RANDOM % 5 == 0 )); then
    # A kill during the start: opening the store, building the scene, rebuilding the save.
    sleep "0.$(printf '%03d' $(( RANDOM % 300 )))"
    early=$((early + 1))
  else
    wait_resumed "$log" || { wait "$pid" || true; pid=""; fail "$round" "$game" "the restart did not resume" "$log"; }
    ms=$(( 20 + RANDOM % 1200 ))
    sleep "$(( ms / 1000 )).$(printf '%03d' $(( ms % 1000 )))"
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    rc=0
    wait "$pid" || rc=$?
    pid=""
    fail "$round" "$game" "the run ended by itself with code $rc" "$log"
  fi
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  grep -q 'FAILED\|invariant failures: [1-9]' "$log" && fail "$round" "$game" "a check failed" "$log"
  grep -q 'resume: ok (continued' "$log" && continued=$((continued + 1))
  (( round % 20 == 0 )) && echo "crash-resume: $round kills"
done

# A last clean run per game: the store must match, the game continue and play on.
for game in "${games[@]}"; do
  dir="$work/$game"
  log="$work/final-$game.log"
  if ! "$bin" --headless --bot "$game" --moves 30 --seed "$seed" --data-dir "$dir" \
      --bot-journal "$dir/journal" >"$log" 2>&1; then
    fail "final" "$game" "the last run failed" "$log"
  fi
  grep -q 'resume: ok' "$log" || fail "final" "$game" "the last run did not resume" "$log"
done
echo "crash-resume: $rounds kills ($early during the start, $continued restarts continued a" \
  "saved game) in $(( $(date +%s) - started )) s; every restart opened the last committed frame" \
  "and played on cleanly"
