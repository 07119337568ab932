#!/bin/bash
# Proof that a league survives a stop anywhere: the suite's writing paths are played headless
# from OFFICE, stopped at a chosen system call by strace's fault injection, and the result
# compared with a run that was never stopped.
#
#   scripts/reliability.sh kill  [--short] [BIN]   killed (SIGKILL) at every write-type call in
#                                                  turn, then the play command's keys resumed:
#                                                  the final league must equal the unkilled one
#   scripts/reliability.sh fail  [--short] [BIN]   ENOSPC and EIO at each such call: exit 1
#                                                  and the league as some program found it
#   scripts/reliability.sh signal [--short] [BIN]  SIGTERM, SIGINT, SIGHUP at each such call:
#                                                  nothing left for the next start
#   scripts/reliability.sh truncate [--short] [BIN]  every data file cut short in turn: the
#                                                  programs run on or stop cleanly
#   scripts/reliability.sh full  [BIN]             a tiny full file system, then a read-only
#                                                  one (needs root for mount)
#   scripts/reliability.sh short [BIN]             a few kill points and failures a path (the
#                                                  test run's slice)
#
# BIN: the built programs (default build/bin). --short takes four points a call. Exit status
# 77 when strace cannot trace here (the test run counts it as skipped).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
source "$repo/scripts/deps.sh"
sideline_need_packages strace python3

mode="${1:-short}"
shift || true
short=0
if [ "${1:-}" = "--short" ]; then
  short=1
  shift
fi
[ "$mode" = short ] && short=1
bin="$(cd "${1:-$repo/build/bin}" && pwd)"
if ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace cannot trace here (ptrace not permitted): skipped" >&2
  exit 77
fi
programs=(during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS)
calls=(pwrite64 openat write ftruncate unlinkat fsync fdatasync syncfs)
errors=(ENOSPC EIO)
if [ "$mode" = short ]; then
  calls=(pwrite64 openat ftruncate fsync fdatasync)
  errors=(ENOSPC)
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SIDELINE_CLOCK=36000
# LeakSanitizer cannot run under ptrace; the rest of the sanitizers can.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SIDELINE_NO_FSYNC SIDELINE_LOCK_FD SIDELINE_SCREEN

week_keys="PH H H H H H HRQ"
hub_keys="${week_keys#P}"  # the week's keys after the office's P: the hub's own
rejections="$(printf 'N%.0s' $(seq 12))"
camp_keys="DS${rejections} X Q"

make_game() {  # folder
  mkdir -p "$1/progs"
  for program in "${programs[@]}"; do ln -sf "$bin/$program" "$1/progs/$program"; done
}
play() {  # folder keys [strace arguments...]
  local folder="$1" keys="$2"
  shift 2
  (cd "$folder" && printf '%s' "$keys" | "$@" "$folder/progs/OFFICE" >/dev/null 2>&1) 2>/dev/null || return $?
}
item() {  # file item-number: an item of the first line of a data file
  head -c 64 "$1" | tr -d '\0' | head -1 | tr -d ' \r' | cut -d, -f"$2"
}

# The keys that carry a stopped league on to where the unstopped script ends.
resume_keys() {  # folder scenario
  local data="$1/data"
  # A program that reads only (STATS, out of keys at once) applies what the log holds.
  (cd "$1" && "$1/progs/STATS" </dev/null >/dev/null 2>&1) || true
  local week stage
  week=$(item "$data/SCORE.DAT" 2)
  stage=$(item "$data/dur.dat" 1)
  if [ "$2" = week ]; then
    # matchWeek: 0 no week yet, the week under way, or below 0 the week just closed.
    if [ "$week" != 0 ] && [ "$stage" = 0 ]; then echo "Q"; else echo "$week_keys"; fi
  else
    if [ "$(item "$data/rooky.dat" 1)" != 0 ]; then
      echo "TS${rejections} X Q"
    # carriedB's flag 2: the draft has been made, its camp and reset are still to finish.
    elif [ "$week" != 0 ] && [ $(( $(item "$data/SCORE.DAT" 5) & 2 )) = 0 ]; then
      echo "$camp_keys"
    else
      echo " Q"
    fi
  fi
}

# The starting leagues: a new one for the match week, a played season for the pre-season.
make_game "$work/week"
"$bin/newleague" --seed 1 --let-matches-run "$work/week/data" >/dev/null
make_game "$work/preseason"
"$bin/newleague" --seed 1 --let-matches-run "$work/preseason/data" >/dev/null
season=""
for _ in $(seq 16); do season+="PH H H H H H HR"; done
play "$work/preseason" "${season}Q"

scenario_keys() { if [ "$1" = week ]; then echo "$week_keys"; else echo "$camp_keys"; fi; }

# The league each scenario ends with when nothing stops it, and its calls of each kind.
declare -A total
for scenario in week preseason; do
  cp -a "$work/$scenario" "$work/$scenario.end"
  play "$work/$scenario.end" "$(scenario_keys $scenario)"
  for call in "${calls[@]}"; do
    cp -a "$work/$scenario" "$work/count"
    play "$work/count" "$(scenario_keys $scenario)" strace -f -qq -o "$work/count.log" -e trace="$call"
    total[$scenario.$call]=$(grep -c "$call(" "$work/count.log" || true)
    rm -rf "$work/count" "$work/count.log"
  done
done

points() {  # total: every call, or four spread over them (two in the test run's slice)
  local n="$1"
  if [ "$n" -eq 0 ]; then return; fi
  if [ "$mode" = short ]; then
    printf '%s\n' $((n / 3 + 1)) $((2 * n / 3 + 1)) | sort -un
  elif [ "$short" = 1 ]; then
    printf '%s\n' 1 $((n / 3 + 1)) $((2 * n / 3 + 1)) "$n" | sort -un
  else
    seq "$n"
  fi
}

# The office has started the week and the roundup has not closed it (SCORE.DAT's matchWeek
# above 0): the hub started by hand carries it on.
week_under_way() {  # folder
  local week
  week=$(item "$1/data/SCORE.DAT" 2)
  [ -n "$week" ] && [ "$week" -gt 0 ] 2>/dev/null
}

# The run's log is no league data; whether it holds changes still to apply is settled's.
same_league() {  # folder folder
  diff -r -x SIDELINE.JNL "$1/data" "$2/data" >/dev/null 2>&1
}
settled() {  # folder: no change left in the run's log for the next start to apply
  ! "$bin/sideline" check "$1/data" 2>&1 | grep -q "SIDELINE.JNL: a run"
}

kill_sweep() {
  local runs=0 equal=0 differ=0
  for scenario in week preseason; do
    printf '%s calls:' "$scenario"
    for call in "${calls[@]}"; do printf ' %s %s' "$call" "${total[$scenario.$call]}"; done
    echo
  done
  for scenario in week preseason; do
    for call in "${calls[@]}"; do
      for n in $(points "${total[$scenario.$call]}"); do
        rm -rf "$work/run"
        cp -a "$work/$scenario" "$work/run"
        play "$work/run" "$(scenario_keys $scenario)" strace -f -qq -o /dev/null \
          -e trace="$call" -e inject="$call":signal=KILL:when="$n" || true
        # A week under way may be taken up by the hub started by hand as well as the office.
        rm -rf "$work/hub"
        cp -a "$work/run" "$work/hub"
        local keys
        keys=$(resume_keys "$work/run" $scenario)
        play "$work/run" "$keys" || true
        runs=$((runs + 1))
        if same_league "$work/run" "$work/$scenario.end" && settled "$work/run"
        then
          equal=$((equal + 1))
        else
          differ=$((differ + 1))
          echo "differs: $scenario, killed at $call number $n"
        fi
        if [ "$scenario" = week ] && [ "$keys" = "$week_keys" ] && week_under_way "$work/hub"; then
          (cd "$work/hub" && printf '%s' "$hub_keys" | "$work/hub/progs/during" >/dev/null 2>&1) \
            2>/dev/null || true
          runs=$((runs + 1))
          if same_league "$work/hub" "$work/$scenario.end" && settled "$work/hub"; then
            equal=$((equal + 1))
          else
            differ=$((differ + 1))
            echo "differs: $scenario, killed at $call number $n, resumed by the hub"
          fi
        fi
      done
    done
  done
  echo "kill sweep: $runs kill points, $equal leagues equal to the unkilled run, $differ differ"
  [ "$differ" -eq 0 ]
}

# The league at the start of each program of a scenario, for the failure sweep to compare with.
snapshots() {  # scenario
  local folder="$work/snap.$1"
  rm -rf "$folder"
  cp -a "$work/$1" "$folder"
  for program in "${programs[@]}"; do
    rm -f "$folder/progs/$program"
    # The league as the program finds it: a run the program before left pending to it counts.
    printf '#!/bin/sh\nn=$(ls "%s/states" 2>/dev/null | wc -l)\nmkdir -p "%s/states"\ncp -a "%s/data" "%s/states/$n"\npython3 "%s" "%s/states/$n"\nexec "%s" "$@"\n' \
      "$folder" "$folder" "$folder" "$folder" "$repo/scripts/as_found.py" "$folder" "$bin/$program" \
      >"$folder/progs/$program"
    chmod +x "$folder/progs/$program"
  done
  play "$folder" "$(scenario_keys "$1")"
}

# A copy of folder played on from where it stands ends as the unstopped run of scenario.
plays_on_whole() {  # folder scenario
  rm -rf "$work/resumed"
  cp -a "$1" "$work/resumed"
  play "$work/resumed" "$(resume_keys "$work/resumed" "$2")" || true
  local whole=1
  same_league "$work/resumed" "$work/$2.end" && whole=0
  rm -rf "$work/resumed"
  return $whole
}

# Plays scenario from its start under strace injecting inject at call n; sets status and found
# (1 when the league stands as at a program's start or as the script leaves it).
injected_run() {  # scenario call inject n
  rm -rf "$work/run"
  cp -a "$work/$1" "$work/run"
  status=0
  play "$work/run" "$(scenario_keys "$1")" strace -f -qq -o /dev/null \
    -e trace="$2" -e inject="$2":"$3":when="$4" || status=$?
  found=0
  local state
  for state in "$work/snap.$1/states"/* "$work/$1.end/data"; do
    if diff -r -x SIDELINE.JNL "$work/run/data" "$state" >/dev/null 2>&1; then
      found=1
      return
    fi
  done
  # MATCH commits each play: a stop between two plays leaves a program's start with only the
  # match's own state moved on, and playing on from it must end as the unstopped run.
  for state in "$work/snap.$1/states"/*; do
    if diff -r -x MATCHST.DAT -x SIDELINE.JNL "$work/run/data" "$state" >/dev/null 2>&1; then
      if plays_on_whole "$work/run" "$1"; then found=1; fi
      return
    fi
  done
}

fail_sweep() {
  local runs=0 clean=0 faulty=0 stopped=0 status found
  for scenario in week preseason; do
    [ -d "$work/snap.$scenario" ] || snapshots $scenario
    for error in "${errors[@]}"; do
      for call in "${calls[@]}"; do
        for n in $(points "${total[$scenario.$call]}"); do
          injected_run $scenario "$call" error="$error" "$n"
          runs=$((runs + 1))
          # 0: the failure fell on a call whose failure the suite may ignore; then the script
          # must have run to its end with nothing lost.
          if [ "$status" = 0 ] && ! same_league "$work/run" "$work/$scenario.end"; then found=0; fi
          if [ "$found" = 1 ] && { [ "$status" = 0 ] || [ "$status" = 1 ]; } &&
            settled "$work/run"; then
            clean=$((clean + 1))
            [ "$status" = 1 ] && stopped=$((stopped + 1))
          else
            faulty=$((faulty + 1))
            echo "not clean: $scenario, $error at $call number $n (status $status, league found: $found)"
          fi
        done
      done
    done
  done
  echo "failure sweep: $runs injected failures, $clean clean ($stopped stopped with status 1," \
    "the rest ran on past a failure the program may ignore), $faulty not clean"
  [ "$faulty" -eq 0 ]
}

# The stopped league, moved to a file system with room and played on, ends as the unstopped.
resumes_whole() {  # folder
  rm -rf "$work/resumed"
  mkdir -p "$work/resumed"
  cp -a "$work/week/progs" "$1/data" "$work/resumed/"
  play "$work/resumed" "$(resume_keys "$work/resumed" week)" || true
  same_league "$work/resumed" "$work/week.end"
}

# A signal between two plays of MATCH ends it as a kill would, its kept steps in the log: the
# next start applies them, they move nothing but the match's own state, and playing on from
# there ends as the unstopped run.
kept_steps_only() {  # folder scenario
  rm -rf "$work/applied"
  cp -a "$1" "$work/applied"
  (cd "$work/applied" && SIDELINE_CLOCK=36000 progs/STATS </dev/null >/dev/null 2>&1) || true
  local whole=1
  if diff -r -x MATCHST.DAT -x SIDELINE.JNL "$1/data" "$work/applied/data" >/dev/null 2>&1 &&
    settled "$work/applied" && plays_on_whole "$work/applied" "$2"; then
    whole=0
  fi
  rm -rf "$work/applied"
  return $whole
}

# SIGTERM, SIGINT and SIGHUP at each call: the program rolls back at once (nothing is left in
# the log for the next start but the steps it kept) and ends by the signal.
signal_sweep() {
  local runs=0 clean=0 faulty=0 status found signals=(TERM INT HUP) sweep_calls=("${calls[@]}")
  if [ "$mode" = short ]; then
    signals=(TERM)
    sweep_calls=(pwrite64 fsync fdatasync)
  fi
  for scenario in week preseason; do
    [ -d "$work/snap.$scenario" ] || snapshots $scenario
    for signal in "${signals[@]}"; do
      for call in "${sweep_calls[@]}"; do
        for n in $(points "${total[$scenario.$call]}"); do
          # A signal after the last commit point finds the league as the script leaves it.
          injected_run $scenario "$call" signal="$signal" "$n"
          runs=$((runs + 1))
          if [ "$found" = 1 ] && [ "$status" -gt 128 ] &&
            { settled "$work/run" || kept_steps_only "$work/run" $scenario; }; then
            clean=$((clean + 1))
          else
            faulty=$((faulty + 1))
            echo "not rolled back: $scenario, SIG$signal at $call number $n (status $status)"
          fi
        done
      done
    done
  done
  echo "signal sweep: $runs signals caught, $clean rolled back at once, $faulty not"
  [ "$faulty" -eq 0 ]
}

# The message of a failed read or write: the hub kicking off with one call on one file failing.
messages() {
  local bad=0 file call error expected
  while read -r file call error expected; do
    rm -rf "$work/run"
    cp -a "$work/week" "$work/run"
    local said
    said=$( (cd "$work/run" && printf 'PH' | strace -f -qq -o /dev/null -P "$work/run/data/$file" \
      -e trace="$call" -e inject="$call":error="$error":when=1 "$work/run/progs/OFFICE" \
      2>&1 >/dev/null) 2>/dev/null | tail -1 || true)
    if [ "$said" = "$expected" ] && settled "$work/run"; then
      echo "$error on $call of $file: \"$said\""
    else
      echo "$error on $call of $file: \"$said\", not \"$expected\""
      bad=1
    fi
  done <<'CASES'
MINI.DAT pread64 EIO Device I/O error
QTRPL.DAT pwrite64 EIO Device I/O error
QTRPL.DAT pwrite64 ENOSPC Disk full
dur.dat pread64 EIO Device I/O error
CASES
  return $bad
}

# Every data file cut short, then the scenario played: each program either runs on or stops
# cleanly (status 1, or 3 when the script's keys no longer fit), never by a signal or a
# sanitizer's report, and never leaves a journal.
truncation_sweep() {
  local runs=0 clean=0 faulty=0
  export ASAN_OPTIONS="$ASAN_OPTIONS:exitcode=86" UBSAN_OPTIONS="halt_on_error=1:exitcode=86"
  for scenario in week preseason; do
    for file in "$work/$scenario/data"/*; do
      local name size cuts
      name=$(basename "$file")
      # The log is no data file; its damage is the recovery's tests' (tests/common).
      [ "$name" = SIDELINE.JNL ] && continue
      size=$(stat -c %s "$file")
      if [ "$short" = 1 ]; then
        cuts=$(printf '%s\n' 0 1 $((size / 2)) $((size - 1)) | sort -un)
      elif [ "$size" -le 600 ]; then
        cuts=$(seq 0 $((size - 1)))
      else
        cuts=$(for i in $(seq 0 63); do echo $((size * i / 64)); done | sort -un)
      fi
      for cut in $cuts; do
        rm -rf "$work/run"
        cp -a "$work/$scenario" "$work/run"
        truncate -s "$cut" "$work/run/data/$name"
        local status=0
        play "$work/run" "$(scenario_keys $scenario)" || status=$?
        runs=$((runs + 1))
        if { [ "$status" = 0 ] || [ "$status" = 1 ] || [ "$status" = 3 ]; } &&
          settled "$work/run"; then
          clean=$((clean + 1))
        else
          faulty=$((faulty + 1))
          echo "not clean: $scenario, $name cut to $cut bytes (status $status)"
        fi
      done
    done
  done
  echo "truncation sweep: $runs files cut short, $clean clean, $faulty not clean"
  [ "$faulty" -eq 0 ]
}

full_disk() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "full and read-only file systems: skipped (mount needs root)"
    return 0
  fi
  local mnt="$work/mnt" bad=0
  mkdir -p "$mnt"
  # Sizes around what a league and its journal take (files take whole 4 KB pages).
  for kb in $(seq 188 4 220); do
    local size=${kb}k
    mount -t tmpfs -o size=$size tmpfs "$mnt"
    cp -a "$work/week/progs" "$mnt/"
    if ! "$bin/newleague" --seed 1 --let-matches-run "$mnt/data" >/dev/null 2>&1; then
      echo "full file system of $size: the new league itself does not fit"
      umount "$mnt"
      continue
    fi
    cp -a "$mnt/data" "$work/before"
    local status=0
    play "$mnt" "$week_keys" || status=$?
    if [ "$status" = 0 ]; then
      echo "full file system of $size: the week fitted"
    elif [ "$status" = 1 ] && settled "$mnt" && resumes_whole "$mnt"; then
      echo "full file system of $size: stopped, status 1, no journal; resumed with room, the" \
        "week ends as the unstopped one"
    else
      echo "full file system of $size: status $status"
      bad=1
    fi
    rm -rf "$work/before"
    umount "$mnt"
  done
  mount -t tmpfs -o size=1m tmpfs "$mnt"
  cp -a "$work/week/progs" "$mnt/"
  "$bin/newleague" --seed 1 --let-matches-run "$mnt/data" >/dev/null
  cp -a "$mnt/data" "$work/before"
  mount -o remount,ro "$mnt"
  local status=0
  play "$mnt" "$week_keys" || status=$?
  if [ "$status" = 1 ] && diff -r -x SIDELINE.JNL "$mnt/data" "$work/before" >/dev/null; then
    echo "read-only data folder: stopped, status 1, every file as before"
  else
    echo "read-only data folder: status $status"
    bad=1
  fi
  umount "$mnt"
  return $bad
}

case "$mode" in
  kill) kill_sweep ;;
  fail) fail_sweep && messages ;;
  signal) signal_sweep ;;
  truncate) truncation_sweep ;;
  full) full_disk ;;
  short) kill_sweep && fail_sweep && messages && signal_sweep ;;
  *)
    echo "usage: $0 kill|fail|signal|truncate|full|short [--short] [BIN]" >&2
    exit 2
    ;;
esac
