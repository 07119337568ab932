#!/usr/bin/env python3
"""Checks that every include of a room stays within the rooms its library links.

The rooms are the libraries of common/ (sideline_room) and suite/ (suite_room), read from their
CMake files with the rooms each links. A source of a room may include its own headers and those
of the rooms its library links, directly or through another room; an include of any other room
runs back up (or sideways) and is reported with its file and line. A circle among the links is
reported too. Exit status 0 when all is in order, 1 otherwise.

    tests/check_layers.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)

# room folder -> the room folders its library links
links = {}
common = [m.group(1) for m in re.finditer(r"^sideline_room\((\w+)", (root / "common/CMakeLists.txt").read_text(), re.M)]


def folder_of(target):
    if target == "common":
        return ["common/" + c for c in common]
    if target.startswith("sideline_"):
        return ["common/" + target[len("sideline_"):]]
    if target.startswith("suite_"):
        return ["suite/" + target[len("suite_"):]]
    return []  # a library from outside (SQLite, say)


for cmake in [root / "common/CMakeLists.txt", *sorted((root / "suite").rglob("CMakeLists.txt"))]:
    for m in re.finditer(r"^\s*(sideline|suite)_room\((\w+)([^)]*)\)", cmake.read_text(), re.M):
        kind, room, rest = m.groups()
        deps = [w for w in rest.split() if w != "EXCLUDE" and not w.endswith(".cpp")]
        if kind == "sideline":
            deps = ["sideline_" + d for d in deps]
        links[f"{'common' if kind == 'sideline' else 'suite'}/{room}"] = [
            f for d in deps for f in folder_of(d)]

problems = []
reach = {}


def reachable(room, path=()):
    if room in path:
        problems.append("the rooms link in a circle: " + " -> ".join(path + (room,)))
        return set()
    if room not in reach:
        found = {room}
        for dep in links.get(room, []):
            found |= reachable(dep, path + (room,))
        reach[room] = found
    return reach[room]


for room in sorted(links):
    reachable(room)

include = re.compile(r'^\s*#\s*include\s+"((?:common|suite)/.+)/[^/]+"')
for room in sorted(links):
    for source in sorted((root / room).glob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        for number, line in enumerate(source.read_text().splitlines(), 1):
            m = include.match(line)
            if m and m.group(1) not in reach[room]:
                problems.append(f"{source.relative_to(root)}:{number}: {room} includes "
                                f"{m.group(1)}, which its library does not link")

for p in problems:
    print(p)
if not links:
    print("no rooms found under", root)
    sys.exit(1)
sys.exit(1 if problems else 0)
