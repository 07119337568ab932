#!/bin/bash
# Takes the README's pictures of the hub from a real terminal window: `during` runs in tmux
# inside an xterm on a virtual X display, the keys go in through tmux, and xwd captures the
# xterm window. Writes docs/images/match-statistics.png, docs/images/team-change.png,
# docs/images/camp.png and docs/images/match-calls.png.
# Needs the Debian packages xvfb, xterm, x11-apps, x11-utils, imagemagick, tmux and
# fonts-dejavu-core (installed through apt-get when missing and allowed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xterm >/dev/null || need+=(xterm)
command -v xwd >/dev/null || need+=(x11-apps)
command -v xwininfo >/dev/null || need+=(x11-utils)
command -v convert >/dev/null || need+=(imagemagick)
command -v tmux >/dev/null || need+=(tmux)
fc-list 2>/dev/null | grep -q "DejaVu Sans Mono" || need+=(fonts-dejavu-core)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "Please install: sudo apt-get install ${need[*]}" >&2
    exit 1
  fi
fi

cmake -S . -B build-shots -DCMAKE_BUILD_TYPE=Release -DSIDELINE_TESTS=OFF >/dev/null
cmake --build build-shots -j4 --target during >/dev/null

work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
socket="shots-$$"
xvfb_pid=""
xterm_pid=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A data folder for one match under way, written byte by byte (every line ends in CR LF).
mkdir -p "$work/data" "$work/progs"
crlf() { sed 's/$/\r/'; }
record() {  # record LENGTH TEXT: the text, CR LF, zero bytes up to the record's length
  local text="$2"$'\r\n'
  printf '%s' "$text"
  head -c $(($1 - ${#text})) /dev/zero
}
{
  record 32 "1,4,17,10,7,0"
  for _ in $(seq 2 17); do record 32 ""; done
  record 32 "0"
} >"$work/data/SCORE.DAT"
printf '"Lakeside"\n"LAKESIDE"\n"LAKESIDE LIONS"\n"Season 1"\n' | crlf >"$work/data/NAME.DAT"
{
  record 64 "3,0,0,0,0,0,0,0,17,10,4"
  record 64 "1 Dan Okafor 12 yard run (Ray Lund kick)"
  record 64 "2 Opponents 41 yard field goal"
  record 64 "2 Lee Marsh 28 yard pass from Tom Becker (Ray Lund kick)"
  record 64 "3 Opponents 6 yard run (kick good)"
} >"$work/data/dur.dat"
# Team statistics: season club, season opponents, match club, match opponents.
printf '%s\n' 410,388,142,87 610,575,178,154 88,80,24,19 102,99,27,24 61,55,16,13 \
  9,11,2,3 4,5,0,1 20,18,5,3 2,1,1,0 12,9,2,1 6,4,1,1 6,5,1,0 0,0,0,0 40,38,11,10 \
  4,3,1,1 61,70,14,19 0,0,0,0 5,4,1,0 | crlf >"$work/data/OVER.DAT"
names=("Tom Becker" "Sam Ortiz" "Jack Hale" "Al Brandt" "Eli Moss" "Dan Okafor" "Lee Marsh"
  "Ben Ruiz" "Kyle Dunn" "Max Webb" "Roy Tate" "Ian Cole" "Gus Pryor" "Ned Voss" "Hal Kemp"
  "Joe Finch" "Mo Adler" "Cal Reyes" "Tim Shaw" "Ray Lund" "Vic Bauer" "Ty Mercer"
  "Wes Doyle" "Zac Quinn" "Art Lowe" "Bo Hanley" "Cy Warren" "Don Price" "Ed Sutter"
  "Fred Kane" "Gil Moran" "Hank Lyle" "Ike Bishop" "Jim Rowe" "Ken Ellis" "Lou Garner"
  "Mel Hurst" "Nat Oakes" "Otto Penn" "Pat Quill" "Rex Stone" "Stu Tyler" "Ugo Vance"
  "Val West" "Will Yates")
positions=(WR CB QB QB QB RB WR TE C G G T T WR LB LB LB DE DE K P NT CB CB S S RB WR CB S
  LB DE NT C G T TE RB WR CB S LB DE G T)
for p in $(seq 0 44); do
  injury=0
  [ "$p" -eq 26 ] && injury=3
  printf '"%s","%s",%d,%d,0,%d\n' "${names[$p]}" "${positions[$p]}" $((22 + p % 9)) \
    $((55 + p % 30)) "$injury"
done | crlf >"$work/data/MINI.DAT"
printf '%s\n' 3 6 7 8 9 10 11 12 13 27 14 15 16 17 18 19 22 23 24 25 26 2 20 21 1 28 6 27 |
  crlf >"$work/data/team.dat"

# The virtual display, a tmux session of 80 by 25 running the hub, and an xterm showing it.
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
tmux -L "$socket" -f /dev/null new-session -d -s hub -x 80 -y 25 \
  "cd '$work' && exec '$root/build-shots/bin/during'"
tmux -L "$socket" set -g status off
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -T sideline -geometry 80x25+0+0 -fa "DejaVu Sans Mono" \
  -fs 13 -bg black -fg grey -b 8 -u8 -e tmux -L "$socket" attach -t hub &
xterm_pid=$!
sleep 2

shoot() {  # shoot FILE: the xterm window as a PNG
  sleep 1.5
  xwd -silent -name sideline | convert xwd:- "docs/images/$1"
  echo "wrote docs/images/$1"
}
mkdir -p docs/images
tmux -L "$socket" send-keys -t hub C
shoot match-statistics.png
tmux -L "$socket" send-keys -t hub x
sleep 0.5
tmux -L "$socket" send-keys -t hub A
shoot team-change.png
tmux -L "$socket" send-keys -t hub Enter

# The training camp with a rookie intake waiting: the camp screen with its rookie panel, in a
# second session that the xterm switches to. Writes docs/images/camp.png.
cmake --build build-shots -j4 --target DRILLS >/dev/null
camp="$work/camp"
mkdir -p "$camp/data" "$camp/progs"
cp "$work/data/NAME.DAT" "$work/data/MINI.DAT" "$camp/data/"
colleges=("Ohio State" "Alabama" "Michigan" "Notre Dame" "Oregon" "Texas A&M")
for p in $(seq 1 45); do
  printf '%d,"%s",1.%02d,%d\n' $((p + 10)) "${colleges[$((p % 6))]}" $((75 + p % 20)) \
    $((180 + 3 * p))
done | crlf >"$camp/data/MAST.DAT"
rookies=("Andre Coles" "Brett Iver" "Carl Duval" "Dion Marks" "Evan Pruitt" "Floyd Geer"
  "Grant Hobbs" "Heath Lyons" "Ivan Koenig" "Jude Farrow" "Kurt Sandoval" "Lane Tibbs")
rookie_positions=(WR CB S RB LB DE TE QB NT G T K)
{
  echo " 1 "
  for r in $(seq 0 11); do
    printf '"%s","%s","%s",%d,%d,1.%02d,%d\n' "${rookies[$r]}" "${rookie_positions[$r]}" \
      "${colleges[$((r % 6))]}" $((21 + r % 3)) $((62 + 2 * r)) $((80 + r)) $((190 + 6 * r))
  done
} | crlf >"$camp/data/rooky.dat"
tmux -L "$socket" new-session -d -s camp -x 80 -y 25 \
  "cd '$camp' && exec '$root/build-shots/bin/DRILLS'"
client=$(tmux -L "$socket" list-clients -F '#{client_name}' | head -n 1)
tmux -L "$socket" switch-client -c "$client" -t camp
shoot camp.png

# A match of a new league with the manager calling the plays: the office and the hub start
# it headless (MATCH stops there for want of keys), then MATCH runs in a third session and
# takes a few calls. Writes docs/images/match-calls.png.
cmake --build build-shots -j4 --target OFFICE MATCH newleague >/dev/null
match="$work/match"
mkdir -p "$match/progs"
for program in OFFICE during MATCH; do ln -s "$root/build-shots/bin/$program" "$match/progs/"; done
"$root/build-shots/bin/newleague" --seed 7 "$match/data" >/dev/null
(cd "$match" && printf 'PH' | progs/OFFICE >/dev/null 2>&1) || true
tmux -L "$socket" new-session -d -s match -x 80 -y 25 "cd '$match' && exec progs/MATCH"
tmux -L "$socket" switch-client -c "$client" -t match
sleep 1
for call in S 2 I 3 L 1 A; do
  tmux -L "$socket" send-keys -t match "$call"
  sleep 0.3
done
shoot match-calls.png
