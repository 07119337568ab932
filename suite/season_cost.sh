#!/bin/bash
# The cost of the whole suite: plays one scripted season and its pre-season (draft, camp,
# reset, statistics) in the headless mode, from OFFICE to the quit, and reports the time per
# hand-off next to the cost of starting an empty program (/bin/true).
#
#   suite/season_cost.sh [BIN]      BIN: the built programs (default: build/bin)
#
# The headless clock makes the run repeatable, so a second run of the same season through
# logging stand-ins in progs/ counts the hand-offs without slowing the timed one.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A week: one H and one key for the period screen per period (five, so that an overtime
# fits), H for the post-match road and a key for the roundup; the office ignores what is left.
keys=""
# Sixteen weeks and the three playoff weeks (their keys pass unused once the club is out).
for week in $(seq 19); do keys+="PH H H H H H HR"; done
keys="M$keys"  # the matches run by themselves
keys+="DS$(printf 'N%.0s' $(seq 12)) X Q"

make_game() {  # folder, linker
  mkdir -p "$1/progs"
  for program in "${programs[@]}"; do "$2" "$1" "$program"; done
  "$bin/newleague" --seed 1 "$1/data" >/dev/null
}
link() { ln -s "$bin/$2" "$1/progs/$2"; }
logger() {
  printf '#!/bin/sh\necho %s >> "%s/started"\nexec "%s" "$@"\n' "$2" "$1" "$bin/$2" >"$1/progs/$2"
  chmod +x "$1/progs/$2"
}
play() { (cd "$1" && printf '%s' "$keys" | SIDELINE_CLOCK=36000 "$1/progs/OFFICE" >/dev/null); }

make_game "$work/timed" link
make_game "$work/counted" logger
start=$(date +%s.%N)
play "$work/timed"
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
play "$work/counted"
handoffs=$(($(wc -l <"$work/counted/started") - 1))

runs=200
start=$(date +%s.%N)
for _ in $(seq $runs); do /bin/true; done
empty=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')

per_handoff=$(awk -v s="$seconds" -v n="$handoffs" 'BEGIN { print s * 1000 / n }')
per_empty=$(awk -v s="$empty" -v n="$runs" 'BEGIN { print s * 1000 / n }')
printf 'season and pre-season: %d hand-offs in %.2f s\n' "$handoffs" "$seconds"
printf 'per hand-off:          %.2f ms (the program'"'"'s own work included)\n' "$per_handoff"
printf 'empty program start:   %.2f ms (/bin/true, fork and exec)\n' "$per_empty"
printf 'ratio:                 %.1f\n' "$(awk -v a="$per_handoff" -v b="$per_empty" 'BEGIN { print a / b }')"
