#!/bin/bash
# Plays Sideline: builds the programs when needed, makes a game folder on the first run (its
# progs/ links to every program, its data/ holds a new league) and starts OFFICE in the
# terminal. A second run continues the same game.
#
#   scripts/play.sh          continue the game (or start the first one)
#   scripts/play.sh --new    start a new game: a new league replaces the old one
#   scripts/play.sh --pace fast
#                            every fixed pause takes a tenth of its time (SIDELINE_PACE=fast)
#
# SIDELINE_GAME names the game folder (default: game/ in the repository); SIDELINE_BIN names
# a folder of built programs to use instead of building into build/.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
game="${SIDELINE_GAME:-$repo/game}"
programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS)

new=0
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  arg="${args[$i]}"
  case "$arg" in
    --new) new=1 ;;
    --pace|--pace=*)
      if [ "$arg" = --pace ]; then i=$((i + 1)); pace="${args[$i]:-}"; else pace="${arg#--pace=}"; fi
      case "$pace" in
        fast) export SIDELINE_PACE=fast ;;
        normal) unset SIDELINE_PACE ;;
        *) echo "play.sh: --pace takes fast or normal" >&2; exit 2 ;;
      esac ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "play.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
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
  if ! cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target "${programs[@]}" newleague \
    >build/play-build.log 2>&1; then
    cat build/play-build.log
    echo "play.sh: the build failed (log: build/play-build.log)" >&2
    exit 1
  fi
  bin="$repo/build/bin"
fi
for program in "${programs[@]}" newleague; do
  [ -x "$bin/$program" ] || { echo "play.sh: $bin/$program is missing" >&2; exit 1; }
done

mkdir -p "$game/progs"
for program in "${programs[@]}"; do
  ln -sfn "$bin/$program" "$game/progs/$program"
done
if [ "$new" -eq 1 ] || [ ! -f "$game/data/SCORE.DAT" ]; then
  rm -rf "$game/data"
  "$bin/newleague" "$game/data"
fi

cd "$game"
exec progs/OFFICE
