#!/bin/bash
# Builds the page (the suite in WebAssembly, see docs/web.md) into build-web/site/ and serves
# that folder on 127.0.0.1 for a browser: ./scripts/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
sideline_need_packages emscripten node
scripts/web-deps.sh
build_only=0
port=8021
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
# Debian's emscripten finds its optimizer's modules here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
site="$PWD/build-web/site"
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=MinSizeRel -DSIDELINE_WEB_SITE="$site" >/dev/null
cmake --build build-web/cmake -j "${SIDELINE_JOBS:-4}" --target site
echo "The page: $site/index.html"
[ "$build_only" -eq 1 ] && exit 0
command -v python3 >/dev/null || { echo "Serving needs python3 (any static server will do: $site)" >&2; exit 1; }
echo "Serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
