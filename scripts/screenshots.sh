#!/bin/bash
# Draws the README's pictures from the recorded sessions in docs/recordings: each recording
# is replayed headless to its last event and the screen of that moment is drawn as SVG by
# `sideline screenshot`. Writes docs/images/NAME.svg for each docs/recordings/NAME.rec.
# The recordings themselves come from scripts/record-sessions.sh (real play in tmux).
#
# SIDELINE_BIN names a folder of built programs (default: build/bin, built when missing).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
if [ -n "${SIDELINE_BIN:-}" ]; then
  bin="$(cd "$SIDELINE_BIN" && pwd)"
else
  source scripts/deps.sh
  sideline_need_packages
  bin="$repo/build/bin"
  [ -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
  cmake --build build -j4 --target during DRILLS ROLLOVER OFFICE MATCH ROUNDUP STATS \
    sideline >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p docs/images
for recording in docs/recordings/*.rec; do
  name="$(basename "$recording" .rec)"
  # A picture's recording stops in the middle, on the screen to show; the replay says so.
  ASAN_OPTIONS=detect_leaks=0 "$bin/sideline" replay "$recording" --into "$work/$name" \
    --programs "$bin" >/dev/null
  ASAN_OPTIONS=detect_leaks=0 "$bin/sideline" screenshot "$work/$name/screen.txt" \
    --svg "docs/images/$name.svg"
  echo "wrote docs/images/$name.svg"
done
