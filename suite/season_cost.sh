#!/bin/bash
# The cost of the whole suite: plays a scripted season and its pre-season (draft, camp,
# reset, statistics) in the headless mode, from OFFICE to the quit, with the flushes on as a
# player has them, and sets it beside a chain of as many bare execs; then the hub's start to
# its first menu beside an empty C program; then the season's system calls and flushes.
# The timings are taken in rounds (SIDELINE_COST_ROUNDS, default 5), each beside its
# reference, and the median round is reported with the range of the rounds.
#
#   suite/season_cost.sh [BIN]      BIN: the built programs (default: build/bin)
#
# The work folder is made under SIDELINE_COST_DIR (default: the system's temporary folder);
# put it on the disk, not a RAM disk, for the figures of docs/reliability.md. The chain is a
# C program built with gcc -O2 that execs itself N times; the empty program is
# `int main(void) { return 0; }` built the same way. The headless clock makes the run
# repeatable, so a second run of the same season through logging stand-ins in progs/ counts
# the hand-offs, and a third under strace -c counts the calls, without slowing the timed one.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS)
work="$(mktemp -d "${SIDELINE_COST_DIR:-${TMPDIR:-/tmp}}/season-cost.XXXXXX")"
trap 'rm -rf "$work"' EXIT
unset SIDELINE_NO_FSYNC SIDELINE_LOCK_FD SIDELINE_SCREEN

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
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { print b - a }'; }

# The chain of bare execs and the empty program.
cat >"$work/chain.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int left = argc > 1 ? atoi(argv[1]) : 0;
  if (left <= 0) return 0;
  char next[16];
  snprintf(next, sizeof next, "%d", left - 1);
  execl("/proc/self/exe", argv[0], next, (char*)0);
  return 1;
}
C
printf 'int main(void) { return 0; }\n' >"$work/empty.c"
# Starts a program N times in turn (fork, exec, wait; no keys), for the start-up figures.
cat >"$work/repeat.c" <<'C'
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
  int n = atoi(argv[1]);
  for (int i = 0; i < n; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      int none = open("/dev/null", O_RDWR);
      dup2(none, 0);
      dup2(none, 1);
      dup2(none, 2);
      execl(argv[2], argv[2], (char*)0);
      _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
  }
  return 0;
}
C
gcc -O2 -o "$work/chain" "$work/chain.c"
gcc -O2 -o "$work/empty" "$work/empty.c"
gcc -O2 -o "$work/repeat" "$work/repeat.c"

make_game "$work/counted" logger
make_game "$work/traced" link
play "$work/counted"
handoffs=$(($(wc -l <"$work/counted/started") - 1))

# Side by side: the machine's load drifts, so each figure is taken in rounds that alternate
# with its reference, and the median round is reported. A season needs a new league each round.
rounds=${SIDELINE_COST_ROUNDS:-5}
sorted() { tr ' ' '\n' | sed '/^$/d' | sort -g; }
median() { sorted | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seasons="" chains="" season_ratios=""
for round in $(seq "$rounds"); do
  make_game "$work/timed$round" link
  start=$(now)
  play "$work/timed$round"
  seconds=$(since "$start")
  start=$(now)
  "$work/chain" "$handoffs"
  chain=$(since "$start")
  seasons+=" $seconds" chains+=" $chain"
  season_ratios+=" $(awk -v a="$seconds" -v b="$chain" 'BEGIN { print a / b }')"
done

# The hub at its first menu: a match week under way (the office's P), no keys.
make_game "$work/hub" link
(cd "$work/hub" && printf 'P' | SIDELINE_CLOCK=36000 progs/OFFICE >/dev/null 2>&1) || true
runs=100
hubs="" empties="" hub_ratios=""
cd "$work/hub"
for round in $(seq $((rounds * 2))); do
  start=$(now)
  "$work/repeat" $runs progs/during
  hub=$(since "$start")
  start=$(now)
  "$work/repeat" $runs "$work/empty"
  empty=$(since "$start")
  hubs+=" $hub" empties+=" $empty"
  hub_ratios+=" $(awk -v a="$hub" -v b="$empty" 'BEGIN { print a / b }')"
done
cd "$repo"

ms() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%.2f", s * 1000 / n }'; }
range() { sorted | awk '{ v[NR] = $1 } END { printf "%.1f to %.1f", v[1], v[NR] }'; }
seconds=$(median <<<"$seasons")
chain=$(median <<<"$chains")
printf 'season and pre-season: %d hand-offs in %.2f s, %s ms a hand-off (median of %d rounds)\n' \
  "$handoffs" "$seconds" "$(ms "$seconds" "$handoffs")" "$rounds"
printf 'chain of %d bare execs: %.3f s, %s ms an exec\n' "$handoffs" "$chain" "$(ms "$chain" "$handoffs")"
printf 'season / chain:        %.1f (rounds: %s)\n' "$(median <<<"$season_ratios")" "$(range <<<"$season_ratios")"
printf 'hub to its first menu: %s ms, the empty program %s ms: %.1f (rounds: %s)\n' \
  "$(ms "$(median <<<"$hubs")" $runs)" "$(ms "$(median <<<"$empties")" $runs)" \
  "$(median <<<"$hub_ratios")" "$(range <<<"$hub_ratios")"

if command -v strace >/dev/null 2>&1 && strace -qq -o /dev/null true 2>/dev/null; then
  (cd "$work/traced" && printf '%s' "$keys" |
    SIDELINE_CLOCK=36000 strace -f -c -o "$work/calls.txt" "$work/traced/progs/OFFICE" >/dev/null)
  # Columns: % time, seconds, usecs/call, calls, errors (may be empty), syscall.
  count() { awk -v c="$1" '$NF == c { n = $4 } END { print n + 0 }' "$work/calls.txt"; }
  calls=$(count total)
  printf 'system calls of the season: %s (fsync %s, fdatasync %s, syncfs %s); strace -c -f:\n' \
    "$calls" "$(count fsync)" "$(count fdatasync)" "$(count syncfs)"
  head -n 25 "$work/calls.txt"
fi
