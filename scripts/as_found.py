#!/usr/bin/env python3
"""Rewrites the files of a copied data folder as the program a hand-off starts finds them: the
copy's log applied, the run the program before left pending to it included (docs/files.md).

    scripts/as_found.py DATA_FOLDER

The failure sweep (scripts/reliability.sh) copies the league at each program's start with it,
so that a run rolled back with the pending run it took over is found as that start."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_states import LOG, log_applied  # noqa: E402


def main():
    data = sys.argv[1]
    path = os.path.join(data, LOG)
    if not os.path.isfile(path):
        return
    with open(path, "rb") as f:
        log = f.read()
    files = {}
    for name in os.listdir(data):
        full = os.path.join(data, name)
        if name != LOG and os.path.isfile(full):
            with open(full, "rb") as f:
                files[name] = f.read()
    for name, bytes_ in log_applied(files, log, pending=True).items():
        if files.get(name) != bytes(bytes_):
            with open(os.path.join(data, name), "wb") as f:
                f.write(bytes_)


if __name__ == "__main__":
    main()
