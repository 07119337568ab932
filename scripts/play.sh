#!/bin/bash
# Plays Sideline: builds the programs when needed, then `sideline play` makes the game folder
# on the first run (its progs/ links to every program, its data/ holds a new league), checks
# the league and starts OFFICE in the terminal. A second run continues the same game.
#
#   scripts/play.sh            continue the game (or start the first one)
#   scripts/play.sh --new      start a new game: a new league replaces the old one
#   scripts/play.sh --seed N   a new league is made from the seed N (the same league each time)
#   scripts/play.sh --pace fast
#                              every fixed pause takes a tenth of its time (SIDELINE_PACE=fast)
#
# SIDELINE_GAME names the game folder (default: game/ in the repository); SIDELINE_BIN names
# a folder of built programs to use instead of building into build/.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath -m "${SIDELINE_GAME:-$repo/game}")"
programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS)

new=0
seed=()
pace=()
while [ $# -gt 0 ]; do
  case "$1" in
    --new) new=1 ;;
    --seed)
      [[ "${2:-}" =~ ^[0-9]+$ ]] || { echo "play.sh: --seed needs a number" >&2; exit 2; }
      seed=(--seed "$2")
      shift
      ;;
    --pace)
      [[ "${2:-}" =~ ^(fast|normal)$ ]] || { echo "play.sh: --pace takes fast or normal" >&2; exit 2; }
      pace=(--pace "$2")
      shift
      ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
  shift
done

if [ -n "${SIDELINE_BIN:-}" ]; then
  bin="$(cd "$SIDELINE_BIN" && pwd)"
else
  cd "$repo"
  source scripts/deps.sh
  sideline_need_packages
  if [ ! -f build/CMakeCache.txt ]; then
    echo "Configuring the build in build/ ..."
    cmake -S . -B build >/dev/null
  fi
  echo "Building the programs ..."
  if ! cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target "${programs[@]}" sideline \
    >build/play-build.log 2>&1; then
    cat build/play-build.log
    echo "play.sh: the build failed (log: build/play-build.log)" >&2
    exit 1
  fi
  bin="$repo/build/bin"
fi
for program in "${programs[@]}" sideline; do
  [ -x "$bin/$program" ] || { echo "play.sh: $bin/$program is missing" >&2; exit 1; }
done

options=(--game "$game" "${seed[@]}" "${pace[@]}")
[ "$new" -eq 1 ] && options+=(--new)
exec "$bin/sideline" play "${options[@]}"
