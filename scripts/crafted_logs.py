#!/usr/bin/env python3
"""Writes run logs of every kind of entry into a fuzz corpus, for the recovery to start from:
a commit, kept steps, a hand-off's pending run, one cut inside an entry, one whose size field
lies (the log's bytes: docs/files.md).

    scripts/crafted_logs.py CORPUS_FOLDER

Each file begins with the fuzz target's selector byte of the log (13), then the log."""
import os
import struct
import sys
import zlib

SELECTOR = b"\x0d"
HEADER = 4096


def header():
    mark = bytes(16) + struct.pack("<QH", 0, 0)
    mark += struct.pack("<I", zlib.crc32(mark))
    return (b"SDLREDO3" + mark).ljust(HEADER, b"\0")


def entry(tag, files, durable_end=None):
    """files: (name, new bytes, size before, [(offset, length)])."""
    body = struct.pack("<I", durable_end) if durable_end is not None else b""
    body += struct.pack("<H", len(files))
    for name, data, before, ranges in files:
        body += struct.pack("<H", len(name)) + name
        body += struct.pack("<III", len(data), before, zlib.crc32(data))
        body += struct.pack("<I", len(ranges))
        for offset, length in ranges:
            body += struct.pack("<II", offset, length) + data[offset:offset + length]
    head = tag + struct.pack("<I", len(body))
    head += struct.pack("<I", zlib.crc32(head))
    whole = head + body
    return whole + struct.pack("<I", zlib.crc32(whole))


def main():
    corpus = sys.argv[1]
    os.makedirs(corpus, exist_ok=True)
    dur = b"1,0,0,0,0,0,0,0,0,0,0\r\n"
    later = b"2,1,0,0,0,0,0,0,0,0,0\r\n"
    team = b"3\r\n"
    commit = entry(b"RUN3", [(b"dur.dat", dur, 0, [(0, len(dur))]),
                             (b"team.dat", team, 0, [(0, len(team))])], HEADER)
    step = entry(b"STP3", [(b"dur.dat", later, len(dur), [(0, len(later))])])
    pending = entry(b"PND3", [(b"team.dat", b"4\r\n", len(team), [(0, 1)])])
    lying = bytearray(entry(b"STP3", [(b"dur.dat", later, len(dur), [(0, len(later))])]))
    lying[4:8] = struct.pack("<I", 0x7FFFFFF0)
    logs = {
        "commit": header() + commit,
        "steps": header() + commit + step + step,
        "pending": header() + commit + pending,
        "pending-then-step": header() + commit + pending + step,
        "cut": header() + commit + step[: len(step) // 2],
        "lying-size": header() + commit + bytes(lying),
    }
    for name, log in logs.items():
        with open(os.path.join(corpus, "log-" + name), "wb") as f:
            f.write(SELECTOR + log)


if __name__ == "__main__":
    main()
