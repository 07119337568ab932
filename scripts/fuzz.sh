#!/bin/bash
# Builds the libFuzzer target of the item reader, the data layer and the journal's rollback
# with Debian's clang (AddressSanitizer and UndefinedBehaviorSanitizer on) and runs it from a
# seed corpus made of a generated league's files.
#
#   scripts/fuzz.sh [SECONDS]      default 60; the corpus grows in build-fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
sideline_need_packages clang libfuzzer
seconds="${1:-60}"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DSIDELINE_FUZZ=ON -DSIDELINE_SANITIZE=ON \
  -DSIDELINE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j4 --target data_fuzz newleague
corpus=build-fuzz/corpus
if [ ! -d "$corpus" ]; then
  mkdir -p "$corpus"
  league="$(mktemp -d)"
  build-fuzz/bin/newleague --seed 1 "$league/data" >/dev/null
  # The first byte chooses the reader (see fuzz/data_fuzz.cpp).
  seed() { { printf "\\$(printf '%03o' "$1")"; cat "$league/data/$2"; } >"$corpus/seed-$1-$2"; }
  seed 0 MINI.DAT
  seed 1 SCORE.DAT
  seed 2 NAME.DAT
  seed 3 MINI.DAT
  seed 4 team.dat
  seed 5 OVER.DAT
  seed 6 dur.dat
  seed 7 rooky.dat
  seed 8 MAST.DAT
  seed 9 S-RUS.DAT
  seed 10 S-SAC.DAT
  seed 11 QBKP.DAT
  seed 12 SCORE.DAT
  # The new league's run log: a header and an entry of every file, for the recovery.
  seed 13 SIDELINE.JNL
  rm -rf "$league"
fi
# Crafted logs of every kind of entry, sound, cut and lying (written again each time).
python3 scripts/crafted_logs.py "$corpus"
ASAN_OPTIONS=detect_leaks=0 build-fuzz/bin/data_fuzz -max_total_time="$seconds" -timeout=10 \
  -max_len=8192 "$corpus"
