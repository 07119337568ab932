#!/usr/bin/env python3
"""The states a power cut may leave, built from a recorded run, and the suite started on each.

A scenario is played once from its starting game under strace, which records every call that
changes a file of the game folder (opens that create or empty a file, writes, truncations,
renames, removals, new folders) and every flush (fsync, fdatasync, syncfs). From the calls up
to a cut, the state a power cut may leave is built by these rules: a file's written bytes are
on the disk once an fsync of that file or a syncfs follows them; a folder's entries (a file
made, renamed, removed) once an fsync of that folder or a syncfs follows them; anything else
may be lost, kept, or (a write) kept in part, each independently. The states of each cut: the
flushed calls only, every call, a few drawn subsets with torn writes (a fixed seed), and for
each file the state where only its unflushed bytes are lost. The
suite is then started on each state, played on as the kill sweep does, and the league compared
with the unstopped run's: no step may be lost or mixed (once a program has started on it, the
league must be one the unstopped run held at a commit point, a program's start or a step's
commit, and played on it must end as the unstopped run). At the end of the run (every program
ended) the flushed calls alone must hold everything. A snapshot that `sideline backup --list`
shows whole must be as the unstopped run took it (the office's are not flushed; their sums
tell one cut short).

  scripts/crash_states.py [--short] [--scenario NAME] [--drop-flush N] [--jobs N] [BIN]

BIN defaults to build/bin; --jobs N checks N states at once (default: up to 8). --short takes a fixed slice of the cuts (the test run's);
--drop-flush N removes the n-th flush of the recording, to show that the test finds what a
missing flush loses. Exit status 1 when a state loses or mixes a step, 77 when strace cannot
trace here.
"""

import multiprocessing
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

PROGRAMS = ["during", "DRILLS", "ROLLOVER", "OFFICE", "MATCH", "ROUNDUP", "STATS"]
WEEK_KEYS = "PH H H H H H HRQ"
REJECTIONS = "N" * 12
CAMP_KEYS = "DS" + REJECTIONS + " X Q"
LOG = "SIDELINE.JNL"
TRACED = ("openat,open,creat,write,pwrite64,ftruncate,truncate,fsync,fdatasync,syncfs,rename,"
          "renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,rmdir,sendfile,copy_file_range,lseek,read,close,"
          "execve")


# The boot the starts after the power cut take: another than the recording's.
AFTER_THE_CUT = {"SIDELINE_BOOT_ID": "0123456789abcdef0123456789abcdef"}


def run(args, cwd=None, keys="", env=None):
    full = dict(os.environ, SIDELINE_CLOCK="36000")
    full.update(env or {})
    return subprocess.run(args, cwd=cwd, input=keys.encode(), stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, env=full).returncode


def make_game(folder, bin_dir):
    os.makedirs(os.path.join(folder, "progs"))
    for program in PROGRAMS:
        os.symlink(os.path.join(bin_dir, program), os.path.join(folder, "progs", program))


def play(folder, keys, prefix=()):
    return run(list(prefix) + [os.path.join(folder, "progs", "OFFICE")], cwd=folder, keys=keys)


def item(path, n):
    try:
        with open(path, "rb") as f:
            line = f.read(64).replace(b"\0", b"").split(b"\n")[0]
    except OSError:
        return ""
    parts = line.replace(b" ", b"").replace(b"\r", b"").split(b",")
    return parts[n - 1].decode() if len(parts) >= n else ""


def number(text):
    try:
        return int(text)
    except ValueError:
        return 0


def resume_keys(folder, scenario):
    """The keys that carry a stopped league on to where the unstopped script ends."""
    run([os.path.join(folder, "progs", "STATS")], cwd=folder)  # applies what the log holds
    data = os.path.join(folder, "data")
    week = number(item(os.path.join(data, "SCORE.DAT"), 2))
    stage = item(os.path.join(data, "dur.dat"), 1)
    # matchWeek: 0 no week yet, the week under way, or below 0 the week just closed.
    if scenario == "week":
        return "Q" if week != 0 and stage == "0" else WEEK_KEYS
    if item(os.path.join(data, "rooky.dat"), 1) not in ("0", ""):
        return "TS" + REJECTIONS + " X Q"
    if week != 0 and number(item(os.path.join(data, "SCORE.DAT"), 5)) & 2 == 0:
        return CAMP_KEYS
    return " Q"


def league(folder):
    """The files of data/ but the log, by name."""
    data = os.path.join(folder, "data")
    files = {}
    if os.path.isdir(data):
        for name in sorted(os.listdir(data)):
            path = os.path.join(data, name)
            if name != LOG and os.path.isfile(path):
                with open(path, "rb") as f:
                    files[name] = f.read()
    return files


def snapshots(folder):
    """Each snapshot folder's files by name, by the snapshot's name."""
    kept = os.path.join(folder, "snapshots")
    found = {}
    if os.path.isdir(kept):
        for name in os.listdir(kept):
            path = os.path.join(kept, name)
            if os.path.isdir(path):
                found[name] = {}
                for entry in os.listdir(path):
                    with open(os.path.join(path, entry), "rb") as f:
                        found[name][entry] = f.read()
    return found


def wrong_snapshot(folder, bin_dir, known):
    """A snapshot the suite takes for whole that is not as the unstopped run took it ('' if none)."""
    out = subprocess.run([os.path.join(bin_dir, "sideline"), "backup", "--game", folder, "--list"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode()
    found = snapshots(folder)
    for line in out.splitlines():
        if line.startswith("No snapshots") or "(damaged:" in line:
            continue
        if found.get(line) != known.get(line):
            return "the snapshot %s is listed whole but is not as it was taken" % line
    return ""


def log_settled(folder, bin_dir):
    out = subprocess.run([os.path.join(bin_dir, "sideline"), "check", os.path.join(folder, "data")],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT).stdout.decode()
    return "SIDELINE.JNL: a run" not in out


def log_applied(files, log, pending=False):
    """files (name: bytes) with the whole, sound entries of the log applied in order: the league
    as the log leaves it (docs/files.md). A kept step is in the log before it is in place. A
    hand-off's pending run is never applied by a start: only the program handed to takes it,
    when it is the log's last entry; pending applies that one too, as that program finds the
    league."""
    files = {n: bytearray(b) for n, b in files.items()}
    old = log[:8] == b"SDLREDO2"
    header = 36 if old else 4096
    commit, step = (b"RUN2", b"STEP") if old else (b"RUN3", b"STP3")
    kinds = (commit, step) if old else (commit, step, b"PND3")
    at = header
    if len(log) < header or log[:8] not in (b"SDLREDO2", b"SDLREDO3"):
        return files
    number = lambda i, n: int.from_bytes(log[i:i + n], "little")
    entries = []
    while at + 16 <= len(log) and log[at:at + 4] in kinds:
        size = number(at + 4, 4)
        end = at + 12 + size
        if end + 4 > len(log) or number(at + 8, 4) != zlib.crc32(log[at:at + 8]) or \
                number(end, 4) != zlib.crc32(log[at:end]):
            break
        entries.append((at, end))
        at = end + 4
    for k, (at, end) in enumerate(entries):
        if log[at:at + 4] == b"PND3" and not (pending and k == len(entries) - 1):
            continue
        i = at + 12 + (4 if log[at:at + 4] == commit else 0)
        count, i = number(i, 2), i + 2
        for _ in range(count):
            length = number(i, 2)
            name = log[i + 2:i + 2 + length].decode("latin-1")
            i += 2 + length
            f = files.setdefault(name, bytearray())
            # after the new size, this layer's entries hold the size before and the CRC-32
            sums = 0 if old else 8
            new_size, ranges = number(i, 4), number(i + 4 + sums, 4)
            i += 8 + sums
            del f[new_size:]
            f.extend(b"\0" * (new_size - len(f)))
            for _ in range(ranges):
                offset, count = number(i, 4), number(i + 4, 4)
                f[offset:offset + count] = log[i + 8:i + 8 + count]
                i += 8 + count
    return files


# --- The recording ---------------------------------------------------------------------------

LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?")


def split_args(text):
    args, depth, quoted, start, i = [], 0, False, 0, 0
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c in "[{(":
            depth += 1
        elif c in "]})":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    args.append(text[start:].strip())
    return args


def string_of(arg):
    body = arg[arg.index('"') + 1:arg.rindex('"')]
    return bytes.fromhex(body.replace("\\x", "")) if body else b""


def name_of(arg):
    return string_of(arg).decode("utf-8", "surrogateescape")


def unhex(text):
    """A path as strace -xx shows it, every byte as \\xNN."""
    raw = re.sub(r"\\x([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), text)
    return raw.encode("latin-1").decode("utf-8", "surrogateescape")


def fd_path(arg):
    m = re.match(r"(?:-?\d+|AT_FDCWD)<(.*)>$", arg)
    return unhex(m.group(1)) if m else None


class Model:
    """Files and folders of the game by path: what the calls leave when each is applied."""

    def __init__(self, root):
        # Paths relative to the game folder, "" for the game folder itself.
        self.files, self.dirs, self.made = {}, set(), {}
        for here, dirs, files in os.walk(root):
            rel = os.path.relpath(here, root)
            rel = "" if rel == "." else rel
            if rel.split(os.sep)[0] == "progs":
                continue
            self.dirs.add(rel)
            for name in files:
                with open(os.path.join(here, name), "rb") as f:
                    self.files[os.path.join(rel, name)] = bytearray(f.read())

    def copy(self):
        other = Model.__new__(Model)
        other.files = {p: bytearray(b) for p, b in self.files.items()}
        other.dirs = set(self.dirs)
        other.made = dict(self.made)
        return other

    # A file made anew under a name (after a removal) is another file: the bytes written to it
    # never reach the old one. made counts the files made under each name, a write names its.
    def same_file(self, path, op):
        return path in self.files and self.made.get(path, 0) == op[-1]

    def apply(self, op, torn=None):
        kind, path = op[0], op[1]
        if kind == "create":
            if path not in self.files and os.path.dirname(path) in self.dirs:
                self.files[path] = bytearray()
                self.made[path] = op[2]
        elif kind == "write":
            data = op[3] if torn is None else op[3][:torn]
            if self.same_file(path, op):
                f = self.files[path]
                if len(f) < op[2]:
                    f.extend(b"\0" * (op[2] - len(f)))
                f[op[2]:op[2] + len(data)] = data
        elif kind == "truncate":
            if self.same_file(path, op):
                f = self.files[path]
                del f[op[2]:]
                f.extend(b"\0" * (op[2] - len(f)))
        elif kind == "unlink":
            self.files.pop(path, None)
        elif kind == "mkdir":
            if os.path.dirname(path) in self.dirs:
                self.dirs.add(path)
        elif kind == "rmdir":
            self.dirs.discard(path)
        elif kind == "exchange":
            # Both names at once, each taking the other's file or folder.
            aside = path + "\0"
            for a, b in ((path, aside), (op[2], path), (aside, op[2])):
                self.apply(("rename", a, b))
        elif kind == "rename":
            new = op[2]
            if path in self.files:
                self.files[new] = self.files.pop(path)
                self.made[new] = self.made.pop(path, 0)
            elif path in self.dirs:
                moved = {p for p in self.files if p.startswith(path + "/")}
                for p in moved:
                    self.files[new + p[len(path):]] = self.files.pop(p)
                    self.made[new + p[len(path):]] = self.made.pop(p, 0)
                for d in [d for d in self.dirs if d == path or d.startswith(path + "/")]:
                    self.dirs.discard(d)
                    self.dirs.add(new + d[len(path):])

    def materialise(self, root):
        for entry in os.listdir(root):
            if entry != "progs":
                full = os.path.join(root, entry)
                shutil.rmtree(full) if os.path.isdir(full) and not os.path.islink(full) else os.remove(full)
        for d in sorted(self.dirs, key=len):
            os.makedirs(os.path.join(root, d), exist_ok=True)
        for p, b in self.files.items():
            if os.path.dirname(p) in self.dirs:
                with open(os.path.join(root, p), "wb") as f:
                    f.write(b)


def record(root, command, keys, env=None):
    """The file operations of one run of command in root, each as a tuple."""
    log = root + ".trace"
    prefix = ["strace", "-f", "-qq", "-y", "-xx", "-s", "1000000", "-e", "trace=" + TRACED, "-o", log]
    status = run(prefix + command, cwd=root, keys=keys, env=env)
    model = Model(root + ".start")
    ops, offsets, made_count = [], {}, {}
    # The league at each commit point of the run: as each program found it, as each commit of
    # a step left it, and as the last program left it.
    starts = []

    def league_now():
        files = {os.path.basename(p): bytes(b) for p, b in model.files.items()
                 if os.path.dirname(p) == "data" and os.path.basename(p) != LOG}
        applied = log_applied(files, bytes(model.files.get(os.path.join("data", LOG), b"")))
        return {n: bytes(b) for n, b in applied.items()}

    def commit_point():
        now = league_now()
        if not starts or starts[-1] != now:
            starts.append(now)

    def inside(path):
        return path and (path == root or path.startswith(root + "/")) and \
            not path.startswith(os.path.join(root, "progs"))

    def absolute(base, name):
        return os.path.normpath(name if name.startswith("/") else os.path.join(base or root, name))

    def rel(path):
        path = os.path.relpath(path, root)
        return "" if path == "." else path

    def emit(op):
        op = (op[0],) + tuple(rel(x) if i < 2 or (op[0] in ("rename", "exchange") and i == 2) else x
                              for i, x in enumerate(op[1:], 1)) if op[1] else op
        if op[0] == "create":
            op = op + (made_count.get(op[1], 0) + 1,)
            made_count[op[1]] = op[2]
        elif op[0] in ("write", "truncate"):
            op = op + (model.made.get(op[1], 0),)
        elif op[0] == "rename" and op[1] in made_count:
            made_count[op[2]] = made_count.pop(op[1])
        ops.append(op)
        model.apply(op)

    with open(log) as f:
        for line in f:
            m = LINE.match(line)
            if not m or int(m.group(4)) < 0:
                continue
            pid, call, args, ret = m.group(1), m.group(2), split_args(m.group(3)), int(m.group(4))
            ret_path = unhex(m.group(5)) if m.group(5) else None
            if call == "execve":
                commit_point()
                continue
            if call in ("openat", "open", "creat"):
                path = ret_path
                flags = args[2] if call == "openat" else (args[1] if call == "open" else "O_CREAT|O_TRUNC")
                if not inside(path):
                    continue
                offsets[(pid, ret)] = [path, 0, "O_APPEND" in flags]
                if "O_DIRECTORY" in flags or rel(path) in model.dirs:
                    continue
                if "O_CREAT" in flags and rel(path) not in model.files:
                    emit(("create", path))
                if "O_TRUNC" in flags:
                    emit(("truncate", path, 0))
            elif call in ("write", "pwrite64"):
                path = fd_path(args[0])
                if not inside(path):
                    continue
                data = string_of(args[1])[:ret]
                if rel(path) == os.path.join("data", LOG):
                    # Every write to the log comes after the commit before it is done with
                    # (in place, or a kept step in the log): the league as that commit left it.
                    commit_point()
                key = (pid, int(args[0].split("<")[0]))
                if call == "pwrite64":
                    at = int(args[3])
                else:
                    state = offsets.setdefault(key, [path, 0, False])
                    at = len(model.files.get(rel(path), b"")) if state[2] else state[1]
                    state[1] = at + ret
                emit(("write", path, at, bytes(data)))
            elif call in ("sendfile", "copy_file_range"):
                # Both copy from the input's offset to the output's (no offsets given).
                out_arg, in_arg = (args[0], args[1]) if call == "sendfile" else (args[2], args[0])
                out, src = fd_path(out_arg), fd_path(in_arg)
                if not inside(out):
                    continue
                out_key = (pid, int(out_arg.split("<")[0]))
                in_key = (pid, int(in_arg.split("<")[0]))
                in_state = offsets.setdefault(in_key, [src, 0, False])
                out_state = offsets.setdefault(out_key, [out, 0, False])
                data = bytes(model.files.get(rel(src), b"")[in_state[1]:in_state[1] + ret]) if inside(src) else b""
                in_state[1] += ret
                emit(("write", out, out_state[1], data))
                out_state[1] += ret
            elif call == "read":
                key = (pid, int(args[0].split("<")[0]) if "<" in args[0] else -1)
                if key in offsets:
                    offsets[key][1] += ret
            elif call == "lseek":
                key = (pid, int(args[0].split("<")[0]) if "<" in args[0] else -1)
                if key in offsets:
                    offsets[key][1] = ret
            elif call == "close":
                offsets.pop((pid, int(args[0].split("<")[0]) if "<" in args[0] else -1), None)
            elif call in ("ftruncate", "truncate"):
                path = fd_path(args[0]) if call == "ftruncate" else absolute(None, name_of(args[0]))
                if inside(path):
                    emit(("truncate", path, int(args[1])))
            elif call in ("fsync", "fdatasync"):
                path = fd_path(args[0])
                if inside(path):
                    emit(("dirsync" if rel(path) in model.dirs else "sync", path))
            elif call == "syncfs":
                emit(("syncfs", ""))
            elif call in ("unlink", "unlinkat", "rmdir"):
                if call == "unlinkat":
                    path = absolute(fd_path(args[0]), name_of(args[1]))
                    kind = "rmdir" if "AT_REMOVEDIR" in args[2] else "unlink"
                else:
                    path = absolute(None, name_of(args[0]))
                    kind = "rmdir" if call == "rmdir" else "unlink"
                if inside(path):
                    emit((kind, path))
            elif call in ("mkdir", "mkdirat"):
                path = absolute(fd_path(args[0]) if call == "mkdirat" else None,
                                name_of(args[1 if call == "mkdirat" else 0]))
                if inside(path):
                    emit(("mkdir", path))
            elif call in ("rename", "renameat", "renameat2"):
                if call == "rename":
                    old, new = absolute(None, name_of(args[0])), absolute(None, name_of(args[1]))
                else:
                    old = absolute(fd_path(args[0]), name_of(args[1]))
                    new = absolute(fd_path(args[2]), name_of(args[3]))
                if inside(old) or inside(new):
                    exchange = call == "renameat2" and "RENAME_EXCHANGE" in args[4]
                    emit(("exchange" if exchange else "rename", old, new))
    os.remove(log)
    commit_point()
    return status, ops, starts


# --- The states of a cut ---------------------------------------------------------------------

def durable_flags(ops):
    """For each call, whether a later flush of the cut makes it stand on the disk."""
    durable = [False] * len(ops)
    synced_files, synced_dirs, all_synced = set(), set(), False
    for i in range(len(ops) - 1, -1, -1):
        op = ops[i]
        kind = op[0]
        if kind == "sync":
            synced_files.add(op[1])
        elif kind == "dirsync":
            synced_dirs.add(op[1])
        elif kind == "syncfs":
            all_synced = True
        elif kind in ("write", "truncate"):
            durable[i] = all_synced or op[1] in synced_files
        elif kind in ("create", "unlink", "mkdir", "rmdir"):
            durable[i] = all_synced or os.path.dirname(op[1]) in synced_dirs
        elif kind in ("rename", "exchange"):
            durable[i] = all_synced or (os.path.dirname(op[1]) in synced_dirs and
                                        os.path.dirname(op[2]) in synced_dirs)
    return durable


def states(start, ops, cut, draws, seed, one_file_each=None):
    prefix = ops[:cut]
    durable = durable_flags(prefix)
    built = []
    flushed = start.copy()
    for op, lasting in zip(prefix, durable):
        if lasting:
            flushed.apply(op)
    built.append(("flushed calls only", flushed))
    if cut > 0:
        everything = start.copy()
        for op in prefix:
            everything.apply(op)
        built.append(("every call", everything))
    # The file system keeps its own changes of names and sizes in order (a journal of them, as
    # ext4's): of those not yet flushed, a first part stands. Written bytes not yet flushed
    # stand or not each on its own, a write in part.
    rng = random.Random(seed * 7919 + cut)
    flush_kinds = ("sync", "dirsync", "syncfs")
    pending = [i for i, lasting in enumerate(durable)
               if not lasting and prefix[i][0] not in flush_kinds + ("exec",)]
    names = [i for i in pending if prefix[i][0] != "write"]
    for draw in range(draws if pending else 0):
        state = start.copy()
        kept_names = set(names[:rng.randint(0, len(names))])
        for i, op in enumerate(prefix):
            if durable[i] or op[0] in flush_kinds or i in kept_names:
                state.apply(op)
            elif op[0] == "write" and rng.random() < 0.5:
                torn = None
                if len(op[3]) > 1 and rng.random() < 0.3:
                    torn = rng.randrange(1, len(op[3]))
                state.apply(op, torn)
        built.append(("drawn subset %d" % (draw + 1), state))
    # The bytes not yet flushed of one file lost, every other change standing: of each file in
    # turn (one_file_each: only the one of that number, in turn over the cuts).
    written = sorted({prefix[i][1] for i in pending if prefix[i][0] == "write"})
    if one_file_each is not None and written:
        written = [written[one_file_each % len(written)]]
    for lost in written:
        state = start.copy()
        for i, op in enumerate(prefix):
            if durable[i] or op[0] != "write" or op[1] != lost:
                state.apply(op)
        built.append(("the unflushed bytes of %s lost" % lost, state))
    return built


# --- The scenarios ---------------------------------------------------------------------------

def prepare(work, bin_dir):
    week = os.path.join(work, "week")
    make_game(week, bin_dir)
    run([os.path.join(bin_dir, "newleague"), "--seed", "1", "--let-matches-run", os.path.join(week, "data")])
    preseason = os.path.join(work, "preseason")
    make_game(preseason, bin_dir)
    run([os.path.join(bin_dir, "newleague"), "--seed", "1", "--let-matches-run", os.path.join(preseason, "data")])
    play(preseason, "PH H H H H H HR" * 16 + "Q")
    new = os.path.join(work, "new")
    make_game(new, bin_dir)
    tools = os.path.join(work, "tools")
    shutil.copytree(week, tools, symlinks=True)
    run([os.path.join(bin_dir, "sideline"), "backup", "--game", tools, "--label", "first"])
    play(tools, "PH H H H H H HRQ")
    return {"week": week, "preseason": preseason, "new": new, "tools": tools}


def scenario_run(name, bin_dir):
    """The command and keys of a scenario, and how a stopped state is carried on."""
    if name in ("week", "preseason"):
        keys = WEEK_KEYS if name == "week" else CAMP_KEYS
        return ["progs/OFFICE"], keys
    if name == "new":
        return [os.path.join(bin_dir, "newleague"), "--seed", "3", "data"], ""
    if name == "backup":
        return [os.path.join(bin_dir, "sideline"), "backup", "--game", ".", "--label", "now"], ""
    if name == "restore":
        return [os.path.join(bin_dir, "sideline"), "restore", "--game", ".", "first"], ""
    raise SystemExit("no scenario " + name)


def carry_on(name, folder, bin_dir, expected, before, starts, known):
    """Starts the suite on a stopped state and says what is wrong with the result ('' if nothing)."""
    wrong = wrong_snapshot(folder, bin_dir, known)
    if wrong:
        return wrong
    if name in ("week", "preseason"):
        keys = resume_keys(folder, name)  # after a program's start has recovered the league
        if league(folder) not in starts:
            return "the league after the recovery is none the run held at a commit point"
        play(folder, keys)
        if not log_settled(folder, bin_dir):
            return "the log holds changes still to apply"
        return "" if league(folder) == expected else "the league differs from the unstopped run's"
    run([os.path.join(folder, "progs", "STATS")], cwd=folder)
    found = league(folder)
    if name == "new":
        if found == expected:
            return ""
        if "SCORE.DAT" in found:
            return "a league part made"
        run([os.path.join(bin_dir, "newleague"), "--seed", "3", "--force", "data"], cwd=folder)
        return "" if league(folder) == expected else "the league made again differs"
    # backup and restore: the league as before or as after, never another.
    return "" if found in (expected, before) else "the league is neither as before nor as after"


# The scenario under test, set before the workers are forked so that they share it.
SCENARIO = {}


def check_state(check):
    """What is wrong with the league played on from one state ('' if nothing)."""
    cut, how, state, at_end = check
    name, bin_dir = SCENARIO["name"], SCENARIO["bin_dir"]
    folder = os.path.join(SCENARIO["work"], "state-%d" % os.getpid())
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(SCENARIO["base"], folder, symlinks=True)
    state.materialise(folder)
    wrong = carry_on(name, folder, bin_dir, SCENARIO["expected"], SCENARIO["before"],
                     SCENARIO["starts"], SCENARIO["snapshots"])
    if not wrong and at_end and how == "flushed calls only":
        # Everything ended: what was flushed alone must hold all of it.
        state.materialise(folder)
        run([os.path.join(folder, "progs", "STATS")], cwd=folder)
        if league(folder) != SCENARIO["expected"]:
            wrong = "the completed run is not all on the disk"
    return wrong


def main():
    args = sys.argv[1:]
    short = "--short" in args
    args = [a for a in args if a != "--short"]
    only, drop = None, None
    if "--scenario" in args:
        i = args.index("--scenario")
        only = args[i + 1]
        del args[i:i + 2]
    if "--drop-flush" in args:
        i = args.index("--drop-flush")
        drop = int(args[i + 1])
        del args[i:i + 2]
    jobs = min(8, os.cpu_count() or 1)
    if "--jobs" in args:
        i = args.index("--jobs")
        jobs = max(1, int(args[i + 1]))
        del args[i:i + 2]
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bin_dir = os.path.abspath(args[0] if args else os.path.join(repo, "build", "bin"))
    if subprocess.run(["strace", "-qq", "-o", "/dev/null", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        print("strace cannot trace here (ptrace not permitted): skipped", file=sys.stderr)
        return 77
    for variable in ("SIDELINE_NO_FSYNC", "SIDELINE_LOCK_FD", "SIDELINE_SCREEN", "SIDELINE_BOOT_ID"):
        os.environ.pop(variable, None)
    os.environ["ASAN_OPTIONS"] = (os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    scenarios = [only] if only else ["week", "preseason", "new", "backup", "restore"]
    work = tempfile.mkdtemp(prefix="crash-states-")
    bad = 0
    try:
        games = prepare(work, bin_dir)
        for name in scenarios:
            base = games["tools" if name in ("backup", "restore") else name]
            command, keys = scenario_run(name, bin_dir)
            recorded = os.path.join(work, name + ".rec")
            shutil.copytree(base, recorded + ".start", symlinks=True)
            shutil.copytree(base, recorded, symlinks=True)
            before = league(base)
            os.environ.pop("SIDELINE_BOOT_ID", None)
            status, ops, starts = record(recorded, command, keys)
            os.environ.update(AFTER_THE_CUT)
            if status != 0:
                print("%s: the unstopped run ended with status %d" % (name, status))
                bad += 1
                continue
            expected = league(recorded)
            known = snapshots(base)
            known.update(snapshots(recorded))
            start = Model(recorded + ".start")
            flushes = [i for i, op in enumerate(ops) if op[0] in ("sync", "dirsync", "syncfs")]
            if drop is not None and drop <= len(flushes):
                print("%s: without flush %d of %d (%s)" % (name, drop, len(flushes), ops[flushes[drop - 1]]))
                del ops[flushes[drop - 1]]
            cuts = list(range(len(ops) + 1))
            draws = 2
            if short:
                # Just before and after each flush, and the end: the points where the disk's
                # state changes.
                cuts = sorted({c for i in flushes for c in (i, i + 1)} | {len(ops)})
                draws = 1
            counts = {}
            SCENARIO.update(name=name, base=base, bin_dir=bin_dir, expected=expected,
                            before=before, starts=starts, work=work, snapshots=known)
            # A cut's states at a time: built all at once, the states of a long scenario would
            # hold a copy of the game each and outgrow the memory.
            with multiprocessing.get_context("fork").Pool(jobs) as pool:
                for cut in cuts:
                    checks = [(cut, how, state, cut == len(ops))
                              for how, state in states(start, ops, cut, draws, 1,
                                                       cut if short else None)]
                    found = pool.map(check_state, checks, chunksize=1)
                    for (_, how, _, _), wrong in zip(checks, found):
                        counts[bool(wrong)] = counts.get(bool(wrong), 0) + 1
                        if wrong:
                            bad += 1
                            last = ops[cut - 1] if cut else ("start",)
                            print("%s, cut after call %d of %d (%s %s), %s: %s" % (
                                name, cut, len(ops), last[0], last[1] if len(last) > 1 else "",
                                how, wrong))
            print("%s: %d calls, %d flushes, %d cuts, %d states: %d whole, %d lose or mix a step" % (
                name, len(ops), len(flushes), len(cuts), sum(counts.values()), counts.get(False, 0),
                counts.get(True, 0)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
