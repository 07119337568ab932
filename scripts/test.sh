#!/bin/bash
# Builds Sideline with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
sideline_need_packages tmux strace python3
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-test -DSIDELINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"
