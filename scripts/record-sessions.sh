#!/bin/bash
# Records sessions of real play in a terminal: each runs OFFICE in tmux (80 by 25, the real
# clock, real pauses) with SIDELINE_RECORD set, on a league that newleague makes from a fixed
# seed, and types the keys of its steps below. The replay tests (tests/replay/sessions/) and
# the README's pictures (docs/recordings/) use these recordings: after a change to the keys or
# the screens of a program, edit the steps and run this again.
#
#   scripts/record-sessions.sh [NAME...]    (default: every session; see the list below)
#
# SIDELINE_BIN names a folder of built programs (default: build/bin, built when missing).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS)

# The sessions. A step is TEXT|KEY: wait until the screen shows TEXT, then type KEY (a tmux key
# name). ?TEXT|KEY|TEXT2|KEY2 types KEY only when the screen shows TEXT now, then waits for
# TEXT2 and types KEY2. CUT ends the session there by closing the terminal: the recording stops
# in the middle, on the screen of that moment (the pictures). The last step of a whole session
# quits the office.
# The match from its kick-off to the office of the next week, every period left to run by
# itself (the office's M set that), then with the manager calling the first plays of each
# period and letting the rest run (Z).
the_match=(
  "END OF THE FIRST QUARTER|Space" "Continue...|H"
  "HALF TIME|Space" "Continue...|H"
  "END OF THE THIRD QUARTER|Space" "Continue...|H"
  "Press any key to continue|"
  "?OVERTIME FOLLOWS|Space|Continue...|H"
  "FINAL|Space" "Continue...|H"
  "M A T C H   R O U N D U P|Space" "PLAY WEEK 2|Q"
)
first_calls=(
  "let the period run|Enter"
  "?Call the play |S|let the period run|Enter"
  "?Call the defence |3|let the period run|Enter"
  "?Call the play |I|let the period run|Z"
  "?Call the defence |1|let the period run|Z"
)
the_called_match=(
  "${first_calls[@]}" "END OF THE FIRST QUARTER|Space" "Continue...|H"
  "let the period run|Z" "HALF TIME|Space" "Continue...|H"
  "let the period run|Z" "END OF THE THIRD QUARTER|Space" "Continue...|H"
  "let the period run|Z" "Press any key to continue|"
  "?OVERTIME FOLLOWS|Space|Continue...|H"
  "?let the period run|Z|Press any key to continue|"
  "FINAL|Space" "Continue...|H"
  "M A T C H   R O U N D U P|Space" "PLAY WEEK 2|Q"
)
match_week=("PLAY WEEK 1|P" "START THE MATCH|H" "${the_called_match[@]}")
team_change=(
  "PLAY WEEK 1|M" "PLAY WEEK 1|P" "START THE MATCH|A"
  "T E A M   C H A N G E|B" "Enter a number|1" "T E A M   C H A N G E|Enter"
  "START THE MATCH|H" "${the_match[@]}"
)
camp=(
  "TRAINING CAMP|T" "Type option from SELECT|A" "Key Codes|B" "Key Codes|Space"
  "return to SELECT|Enter" "Type option from SELECT|I" "return to SELECT|Enter"
  "Type option from SELECT|X" "SEASON STATISTICS|Space" "PLAY WEEK 1|Q"
)
picture_match_statistics=(
  "PLAY WEEK 1|M" "PLAY WEEK 1|P" "START THE MATCH|H"
  "END OF THE FIRST QUARTER|Space" "Continue...|H"
  "HALF TIME|Space" "Continue...|C" "Match Statistics|CUT"
)
picture_team_change=(
  "PLAY WEEK 1|P" "START THE MATCH|A" "T E A M   C H A N G E|CUT"
)
picture_match_calls=(
  "PLAY WEEK 1|P" "START THE MATCH|H" "${first_calls[@]:0:3}"
  "let the period run|Enter" "let the period run|Enter" "let the period run|CUT"
)
picture_camp=(
  "TRAINING CAMP|T" "Type option from SELECT|A" "Key Codes|B" "Key Codes|Space"
  "return to SELECT|CUT"
)
# name, steps, recording, league seed
sessions=(
  "match-week match_week tests/replay/sessions/match-week.rec 13"
  "team-change team_change tests/replay/sessions/team-change.rec 13"
  "camp camp tests/replay/sessions/camp.rec 13"
  "picture-match-statistics picture_match_statistics docs/recordings/match-statistics.rec 7"
  "picture-team-change picture_team_change docs/recordings/team-change.rec 7"
  "picture-match-calls picture_match_calls docs/recordings/match-calls.rec 7"
  "picture-camp picture_camp docs/recordings/camp.rec 7"
)

source "$repo/scripts/deps.sh"
command -v tmux >/dev/null || sideline_need_packages tmux
if [ -n "${SIDELINE_BIN:-}" ]; then
  bin="$(cd "$SIDELINE_BIN" && pwd)"
else
  bin="$repo/build/bin"
  cd "$repo"
  [ -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
  cmake --build build -j4 --target "${programs[@]}" newleague >/dev/null
fi

work="$(mktemp -d)"
socket="sideline-record-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

screen_shows() { tmux -L "$socket" capture-pane -p -t main | grep -qF -- "$1"; }
wait_for() {  # TEXT [SECONDS]
  local tries=$(( ${2:-60} * 10 ))
  while ! screen_shows "$1"; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "record-sessions: the screen never showed \"$1\":" >&2
      tmux -L "$socket" capture-pane -p -t main >&2
      exit 1
    fi
    sleep 0.1
  done
}
type_key() {  # like a person: a moment after the screen has shown
  sleep 0.4
  tmux -L "$socket" send-keys -t main "$1"
}

record() {  # NAME STEPS RECORDING SEED
  local name="$1" steps="$2[@]" recording="$repo/$3" seed="$4"
  local game="$work/$name"
  mkdir -p "$game/progs" "$(dirname "$recording")"
  for program in "${programs[@]}"; do ln -s "$bin/$program" "$game/progs/$program"; done
  "$bin/newleague" --seed "$seed" "$game/data" >/dev/null
  rm -rf "$recording" "$recording.data"
  tmux -L "$socket" -f /dev/null new-session -d -s main -x 80 -y 25 \
    "cd '$game' && env TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 SIDELINE_RECORD='$recording' progs/OFFICE; echo EXIT=\$?; sleep 600"
  local step text key rest
  for step in "${!steps}"; do
    if [ "${step:0:1}" = "?" ]; then
      IFS='|' read -r text key rest <<<"${step:1}"
      sleep 1
      if screen_shows "$text"; then
        type_key "$key"
        wait_for "${rest%%|*}"
        type_key "${rest#*|}"
      fi
      continue
    fi
    IFS='|' read -r text key <<<"$step"
    wait_for "$text"
    if [ "$key" = "CUT" ]; then
      sleep 1
      tmux -L "$socket" kill-server
      break
    fi
    [ -n "$key" ] && type_key "$key"
  done
  if [ "$key" != "CUT" ]; then
    wait_for "EXIT=0" 30
    tmux -L "$socket" kill-server
  fi
  echo "recorded $3 ($(wc -l <"$recording") lines)"
}

for session in "${sessions[@]}"; do
  read -r name steps recording seed <<<"$session"
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  record "$name" "$steps" "$recording" "$seed"
done
