#!/usr/bin/env bash
# The long soak: every finished game played by its bot for GAMES games in a row (restarts through
# the panels, rewarded ads, every invariant checked after every move), by default under
# AddressSanitizer and UndefinedBehaviorSanitizer. The suite's soak test plays 200 games of each;
# this plays as many as asked. Usage:
#   bench/soak.sh [GAMES] [SEED] [--release]
#   GAMES      games of each game (default 5000)
#   SEED       seeds the bots (default 1); a failure prints the command that replays it
#   --release  the optimized build instead of the sanitizer build (faster, no memory checks)
set -euo pipefail
games=5000
seed=1
preset=asan
positional=()
for arg in "$@"; do
  case "$arg" in
    --release) preset=release ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) positional+=("$arg") ;;
  esac
done
games="${positional[0]:-$games}"
seed="${positional[1]:-$seed}"
for n in "$games" "$seed"; do
  case "$n" in ''|*[!0-9]*) echo "soak: GAMES and SEED are whole numbers" >&2; exit 2 ;; esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh >&2
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" --target orbfall >&2
bin="build/$preset/orbfall"
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1"

# The games that have a bot, from the game catalogue.
bot_games=$("$bin" --list-games | awk '$4 == "bot" { print $1 }')
[ -n "$bot_games" ] || { echo "soak: $bin --list-games names no game with a bot" >&2; exit 2; }

status=0
for game in $bot_games; do
  start=$(date +%s)
  log=$(mktemp)
  if "$bin" --headless --bot "$game" --games "$games" --seed "$seed" --bot-style short >"$log" 2>&1; then
    result="ok"
  else
    result="FAILED"
    status=1
  fi
  grep -E '^(bot |invariant failures|  game |    replay|stopped|timing|memory)' "$log" || true
  grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error' "$log" | head -5 || true
  echo "soak $game: $result ($games games, seed $seed, $preset build, $(( $(date +%s) - start )) s)"
  rm -f "$log"
done
exit "$status"
