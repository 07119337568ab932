#!/bin/bash
# Runs the commands of the README's headless example as they stand there, from a scratch
# folder that stands for the repository root (its build/ is the build under test), and checks
# what they show: the week played, then the hub's scoreboard after a first period.
# Usage: readme_commands.sh README.md BUILD_FOLDER
set -euo pipefail
readme=$1
build=$(cd "$2" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
ln -s "$build" "$root/build"

# The indented lines of the headless section are its commands.
sed -n '/^## Headless mode/,/^## /p' "$readme" | sed -n 's/^    //p' >"$root/commands.sh"
[ "$(wc -l <"$root/commands.sh")" -ge 8 ] || { echo "no commands found in $readme" >&2; exit 1; }

cd "$root"
export ASAN_OPTIONS=detect_leaks=0
bash "$root/commands.sh" >"$root/out.txt" 2>"$root/errors.txt" || true
cat "$root/out.txt"

fail() { echo "FAILED: $*" >&2; cat "$root/errors.txt" >&2; exit 1; }
statuses=$(grep -xE '[0-9]+' "$root/out.txt" | tr '\n' ' ')
[ "$statuses" = "0 3 3 " ] || fail "exit statuses '$statuses', expected 0 (a week played), 3 and 3 (out of keys)"
grep -q "P.  PLAY WEEK 2" "$root/out.txt" || fail "the office after the week does not offer week 2"
grep -q "W [0-9]*-[0-9]*\|L [0-9]*-[0-9]*\|T [0-9]*-[0-9]*" "$root/out.txt" || fail "no result of week 1"
grep -q "FIRST QUARTER" "$root/out.txt" || fail "the scoreboard does not show the first quarter"
grep -q "Press any key to continue" "$root/out.txt" || fail "the scoreboard's prompt is missing"
[ "$(grep -c "No more keys" "$root/errors.txt")" -eq 2 ] || fail "expected two 'No more keys' on standard error"
grep -q "No more keys" "$root/out.txt" && fail "'No more keys' on the screen"
echo "the README's headless commands work as written"
