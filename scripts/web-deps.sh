#!/bin/bash
# The page's npm packages (web/package-lock.json): its zip library, bundled into the site, and
# for the tests the driver of Debian's chromium (no browser is downloaded).
set -euo pipefail
cd "$(dirname "$0")/../web"
if [ ! -d node_modules/fflate ] || [ ! -d node_modules/puppeteer-core ] ||
   [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
