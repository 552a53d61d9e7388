#!/usr/bin/env bash
# The daily challenge and the statistics from real play: a bot plays a game's daily on most days
# of eight weeks of dates (--date), a practice game after it on some, then the menu, the daily
# panel (its share text) and the statistics panel are drawn in en, de, fr and tr, in the dark and
# the colour-blind palettes.
#   scripts/daily-shots.sh OUT_DIR [GAME]   (needs build/release/orbfall)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/daily-shots.sh OUT_DIR [GAME]}
game=${2:-dicemerge}
bin=build/release/orbfall
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
first=2027-01-04 today=2027-02-28
played=0
for i in $(seq 0 55); do
  # Every ninth day and two days in the fourth week are missed: runs and gaps in the calendar.
  if [ $((i % 9)) -eq 4 ] || [ "$i" -eq 22 ] || [ "$i" -eq 23 ]; then continue; fi
  day=$(date -u -d "$first + $i days" +%F)
  games=$(( i % 5 == 0 ? 2 : 1 ))  # the second game of a day is practice
  "$bin" --headless --bot "$game" --daily "$game" --date "$day" --games "$games" --seed "$((i + 1))" \
    --data-dir "$data" >/dev/null
  played=$((played + games))
done
echo "daily-shots: $played games of $game played" >&2
button=$(case "$game" in orbfall) echo OrbfallButton ;; blockgame) echo BlockGameButton ;;
  dicemerge) echo DiceMergeButton ;; slidepuzzle) echo SlideBlockButton ;;
  blockstack) echo BlockStackButton ;; esac)
script=$data/shot.scenario
for lang in 0:en 1:de 2:fr 3:tr; do
  code=${lang#*:}
  for theme in 1:dark 3:colourblind; do
    index=${theme%%:*} name=${theme#*:}
    for view in menu daily stats; do
      {
        echo "prefs-int lng ${lang%%:*}"
        echo "prefs-int menu_sthm $index"
        echo "scene Menu"
        echo "tick 1"
        case $view in
          daily) echo "press ${button}Daily" ;;
          stats) echo "press ${button}Stats" ;;
        esac
        echo "tick 1"
      } >"$script"
      "$bin" --headless --date "$today" --data-dir "$data" --script "$script" \
        --screenshot "$out/${view}_${code}_${name}.png" >/dev/null
    done
  done
done
echo "daily-shots: screenshots in $out" >&2
