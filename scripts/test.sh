#!/bin/bash
# Builds Sideline with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# the page's included (its WebAssembly build, node's tests and headless Chromium's).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
sideline_need_packages tmux strace python3 emscripten chromium node
jobs=$(nproc 2>/dev/null || echo 2)
SIDELINE_JOBS=$jobs ./scripts/web.sh --build-only
cmake -S . -B build-test -DSIDELINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DSIDELINE_WEB_BUILD="$PWD/build-web" >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"
