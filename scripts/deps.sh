#!/bin/bash
# Installs what building Sideline needs, through apt-get where it can; otherwise says what to
# install. Sourced by the other scripts.
sideline_need_packages() {
  local missing=()
  command -v g++ >/dev/null || missing+=(g++)
  command -v cmake >/dev/null || missing+=(cmake)
  command -v make >/dev/null || missing+=(make)
  [ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
  [ -f /usr/include/ncursesw/curses.h ] || [ -f /usr/include/ncurses.h ] || missing+=(libncurses-dev)
  # The sideline command: its command line, the export and the history database.
  [ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
  [ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
  [ -f /usr/include/sqlite3.h ] || missing+=(libsqlite3-dev)
  for extra in "$@"; do
    case "$extra" in
      benchmark) [ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev) ;;
      tmux) command -v tmux >/dev/null || missing+=(tmux) ;;
      strace) command -v strace >/dev/null || missing+=(strace) ;;
      python3) command -v python3 >/dev/null || missing+=(python3) ;;
      clang) command -v clang++ >/dev/null || missing+=(clang) ;;
      emscripten) command -v emcc >/dev/null || missing+=(emscripten) ;;
      chromium) command -v chromium >/dev/null || missing+=(chromium) ;;
      node) command -v node >/dev/null || missing+=(nodejs) ; command -v npm >/dev/null || missing+=(npm) ;;
      libfuzzer) [ -n "$(find /usr/lib/llvm-*/lib/clang -name 'libclang_rt.fuzzer-*.a' 2>/dev/null | head -1)" ] || missing+=(libclang-rt-14-dev) ;;
    esac
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null && sudo=sudo
  if command -v apt-get >/dev/null && { [ "$(id -u)" -eq 0 ] || [ -n "$sudo" ]; }; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null && return 0
  fi
  echo "Please install these Debian packages first: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
}
