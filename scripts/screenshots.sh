#!/bin/bash
# Takes the README's pictures from a real game in a real terminal window: the play command
# starts a new league of a fixed seed in tmux inside an xterm on a virtual X display, the keys
# go in through tmux as a player would type them, and xwd captures the xterm window. The
# first match week gives the hub's match statistics and team change; the season is then
# played to its end and the draft opens the training camp with its rookie intake. Writes
# docs/images/match-statistics.png, docs/images/team-change.png and docs/images/camp.png,
# then docs/images/match-calls.png from a match of the same league with the manager calling.
# Takes a few minutes: the hub's pauses after each match run in real time.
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

programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS newleague)
cmake -S . -B build-shots -DCMAKE_BUILD_TYPE=Release -DSIDELINE_TESTS=OFF >/dev/null
cmake --build build-shots -j4 --target "${programs[@]}" >/dev/null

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

# The virtual display, a tmux session of 80 by 25 running the play command, and an xterm
# showing it.
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
tmux -L "$socket" -f /dev/null start-server \; set -g default-terminal tmux-256color \; \
  new-session -d -s game -x 80 -y 25 \
  "SIDELINE_GAME='$work/game' SIDELINE_BIN='$root/build-shots/bin' LANG=C.UTF-8 \
   '$root/scripts/play.sh' --new --seed 7; sleep 600"
tmux -L "$socket" set -g status off
LANG=C.UTF-8 LC_ALL=C.UTF-8 xterm -T sideline -tn xterm-256color -geometry 80x25+0+0 \
  -fa "DejaVu Sans Mono" -fs 13 -bg black -fg grey -b 8 -u8 -e tmux -L "$socket" attach -t game &
xterm_pid=$!

screen() { tmux -L "$socket" capture-pane -p -t game; }
shows() { screen | grep -qF -- "$1"; }
waitfor() {  # waitfor TEXT [SECONDS]
  for _ in $(seq $((${2:-20} * 10))); do shows "$1" && return 0; sleep 0.1; done
  echo "screenshots.sh: '$1' did not show; the screen:" >&2
  screen >&2
  exit 1
}
# A key as a player types it: once the screen asking for it has settled, and again if the
# screen has not changed after a while (a key typed before a menu discards waiting keys).
press() {
  local before
  sleep 0.4
  before=$(screen)
  tmux -L "$socket" send-keys -t game "$1"
  for _ in $(seq 40); do [ "$(screen)" != "$before" ] && return 0; sleep 0.1; done
}
shoot() {  # shoot FILE: the xterm window as a PNG
  sleep 1
  xwd -silent -name sideline | convert xwd:- "docs/images/$1"
  echo "wrote docs/images/$1"
}
mkdir -p docs/images

# The first week: the kick-off, the first period's score, then the hub between periods.
waitfor "P.  PLAY WEEK 1" 60
# The matches run by themselves here: M makes simulation the default.
press M
press P
waitfor "START THE MATCH"
press H
waitfor "Press any key to continue"
press Space
waitfor "Continue..."
press C
waitfor "TOTAL NET YARDS"
shoot match-statistics.png
press Space
waitfor "Continue..."
press A
waitfor "T E A M   C H A N G E"
shoot team-change.png
press Enter
waitfor "Continue..."

# The rest of the season as it comes, then the draft and the camp with its intake.
deadline=$((SECONDS + 1200))
until shows "DRAFT, THEN CAMP"; do
  [ "$SECONDS" -lt "$deadline" ] || { echo "screenshots.sh: the season did not end" >&2; exit 1; }
  if shows "PLAY WEEK" || shows "CONTINUE THE MATCH"; then
    press P
  elif shows "START THE MATCH" || shows "Continue..."; then
    press H
  elif shows "Press any key" || shows "Press any Key"; then
    press Space
  else
    sleep 0.3
  fi
done
press D
waitfor "Type option from SELECT List" 60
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
client=$(tmux -L "$socket" list-clients -F '#{client_name}' | head -n 1)
tmux -L "$socket" switch-client -c "$client" -t match
sleep 1
for call in S 2 I 3 L 1 A; do
  tmux -L "$socket" send-keys -t match "$call"
  sleep 0.3
done
shoot match-calls.png
