#!/usr/bin/env python3
"""Cold start and resident memory of the program beside the WebKitGTK floor.

Runs inside one display session (tests/support/with_display.sh) and starts the
two executables in interleaved pairs: floor, program, floor, program, ...

For every run:
  * a fresh temporary HOME and XDG_CONFIG_HOME / XDG_DATA_HOME /
    XDG_CACHE_HOME, so nothing carries over from an earlier run;
  * start-up: CLOCK_MONOTONIC just before the exec, to the time printed in
    the process's "zarn-bench: load <ns>" line (its first page's load);
  * CPU time of the process and its descendants up to that line
    (/proc/<pid>/schedstat), a steadier figure than wall time on a busy host;
  * memory, one second after that line (--settle): VmRSS (/proc/<pid>/status)
    and Pss (/proc/<pid>/smaps_rollup), each summed over the process and all
    of its descendants (the web and network processes, their sandbox
    helpers), and again over the three processes that both programs have
    (the UI, web and network processes: the sandbox helpers left out);
  * then the process group and every descendant are killed, and the next run
    starts only once each of them has exited.

Prints a table of medians and writes every run to a JSON file.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

MARKER = re.compile(rb"^zarn-bench: load (\d+)$")
MARKER_TIMEOUT_S = 60.0
SETTLE_S = 1.0
EXIT_TIMEOUT_S = 10.0
# The page sandbox's own processes, which only the program runs.
SANDBOX_HELPERS = ("bwrap", "xdg-dbus-proxy")
APP_ID = "to.zarn.desktop"


# ---- /proc -----------------------------------------------------------------

def proc_stat(pid):
    """(ppid, state, start time) of a process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            text = f.read()
    except OSError:
        return None
    # The command name may hold spaces and parentheses; fields follow the last ')'.
    fields = text[text.rindex(b")") + 2:].split()
    return int(fields[1]), fields[0].decode(), int(fields[19])


def descendants(root):
    """The root and every process below it, as {pid: start time}."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        stat = proc_stat(int(entry))
        if stat:
            children.setdefault(stat[0], []).append((int(entry), stat[2]))
    found = {}
    root_stat = proc_stat(root)
    if root_stat:
        found[root] = root_stat[2]
    queue = [root]
    while queue:
        for pid, start in children.get(queue.pop(), []):
            if pid not in found:
                found[pid] = start
                queue.append(pid)
    return found


def kib_field(path, name):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def memory_of(pids):
    """Summed VmRSS and Pss (KiB), and the same per process name."""
    total = {"rss_kib": 0, "pss_kib": 0}
    by_name = {}
    for pid in pids:
        rss = kib_field(f"/proc/{pid}/status", "VmRSS")
        pss = kib_field(f"/proc/{pid}/smaps_rollup", "Pss")
        total["rss_kib"] += rss
        total["pss_kib"] += pss
        entry = by_name.setdefault(comm(pid), {"rss_kib": 0, "pss_kib": 0, "anon_kib": 0, "file_kib": 0,
                                               "shmem_kib": 0, "count": 0})
        entry["rss_kib"] += rss
        entry["pss_kib"] += pss
        # The split says whether a difference is heap (anonymous) or mapped files.
        entry["anon_kib"] += kib_field(f"/proc/{pid}/status", "RssAnon")
        entry["file_kib"] += kib_field(f"/proc/{pid}/status", "RssFile")
        entry["shmem_kib"] += kib_field(f"/proc/{pid}/status", "RssShmem")
        entry["count"] += 1
    return total, by_name


def cpu_ns(pids):
    """CPU time the processes have run so far (ns, /proc/<pid>/schedstat), per process name."""
    by_name = {}
    for pid in pids:
        try:
            with open(f"/proc/{pid}/schedstat") as f:
                ran = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            continue
        name = comm(pid)
        by_name[name] = by_name.get(name, 0) + ran
    return by_name


def alive(pid, start):
    """True while the process (that very one, not a reused pid) has not exited."""
    stat = proc_stat(pid)
    return stat is not None and stat[2] == start and stat[1] != "Z"


# ---- One run ----------------------------------------------------------------

def fresh_environment(home):
    env = dict(os.environ)
    env["HOME"] = home
    for name, sub in (("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                      ("XDG_CACHE_HOME", ".cache")):
        env[name] = os.path.join(home, sub)
        os.makedirs(env[name])
    return env


def app_id_owned():
    """Whether a (dying) earlier instance still owns the program's bus name."""
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.NameHasOwner", f"string:{APP_ID}"],
        capture_output=True, text=True, check=False)
    return "boolean true" in reply.stdout


def signal_all(tree, signum):
    for pid, start in tree.items():
        if alive(pid, start):
            try:
                os.kill(pid, signum)
            except ProcessLookupError:
                pass


def stop(process, tree):
    """Kills the process group and every descendant, then waits for all.

    The web processes may sit in a group of their own, so each descendant is
    also signalled by its pid (checked against its start time first).
    """
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    signal_all(tree, signal.SIGTERM)
    try:
        process.wait(timeout=EXIT_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    deadline = time.monotonic() + EXIT_TIMEOUT_S
    while any(alive(pid, start) for pid, start in tree.items()):
        if time.monotonic() > deadline:
            signal_all(tree, signal.SIGKILL)
            deadline = time.monotonic() + EXIT_TIMEOUT_S
        time.sleep(0.02)


MOMENT = re.compile(rb"^zarn-bench: ([a-z-]+) ([0-9]+)$")


def moments_of(lines, started_ns):
    """The first time of each one-word marker line ("zarn-bench: mapped <ns>",
    "drawn", ...), in ms from exec."""
    moments = {}
    for line in lines:
        match = MOMENT.match(line.rstrip(b"\n"))
        if match:
            moments.setdefault(match.group(1).decode(), (int(match.group(2)) - started_ns) / 1e6)
    return moments


def run_once(kind, command, extra_env=None, keep_stderr=False, marker_pattern=MARKER, settle_s=SETTLE_S):
    """One measured run of command (an executable, or a list with its arguments).

    extra_env and keep_stderr serve investigations (attribute.py, ad-hoc probes);
    marker_pattern, a bytes regex whose group 1 is the time, picks the line
    that ends the start-up (bench/hosted waits for the hosted page's load).
    """
    argv = [command] if isinstance(command, str) else list(command)
    home = tempfile.mkdtemp(prefix=f"zarn-bench-{kind}-")
    try:
        env = fresh_environment(home)
        env.update(extra_env or {})
        while app_id_owned():
            time.sleep(0.05)
        lines = []
        marker = threading.Event()
        marked_at = []
        cpu_at_marker = []

        def read(stream):
            # Drains standard error for the whole run so the child never blocks on it.
            for line in stream:
                lines.append(line)
                match = marker_pattern.match(line.rstrip(b"\n"))
                if match and not marked_at:
                    marked_at.append(int(match.group(1)))
                    # CPU time of all processes up to the load: less noisy than
                    # wall time on a shared machine, and says who did the work.
                    cpu_at_marker.append(cpu_ns(descendants(process.pid)))
                    marker.set()

        started = time.monotonic_ns()
        process = subprocess.Popen(argv, env=env, cwd=home, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
        reader = threading.Thread(target=read, args=(process.stderr,), daemon=True)
        reader.start()
        tree = {}
        try:
            if not marker.wait(MARKER_TIMEOUT_S):
                tail = b"".join(lines[-20:]).decode(errors="replace")
                raise RuntimeError(f"{kind}: no load marker within {MARKER_TIMEOUT_S:.0f} s\n{tail}")
            startup_ns = marked_at[0] - started
            time.sleep(max(0.0, (marked_at[0] + settle_s * 1e9 - time.monotonic_ns()) / 1e9))
            tree = descendants(process.pid)
            total, by_name = memory_of(tree)
        finally:
            tree.update(descendants(process.pid))
            stop(process, tree)
            reader.join(timeout=EXIT_TIMEOUT_S)
        run = {"kind": kind, "startup_ms": startup_ns / 1e6, "cpu_ms": sum(cpu_at_marker[0].values()) / 1e6,
               "cpu_ms_by_name": {name: ran / 1e6 for name, ran in cpu_at_marker[0].items()},
               "processes": len(tree), **total, "by_name": by_name,
               "moments_ms": moments_of(lines, started)}
        if keep_stderr:
            run["started_ns"] = started
            run["stderr"] = [line.decode(errors="replace").rstrip("\n") for line in lines]
        return run
    finally:
        shutil.rmtree(home, ignore_errors=True)


# ---- Report -----------------------------------------------------------------

def median(runs, key):
    return statistics.median(run[key] for run in runs)


def private_kib(run):
    """Anonymous plus file-backed resident memory, leaving out shared memory.

    The shared part is mostly the view's frame buffers (1280x800x4 bytes =
    3.9 MiB each, mapped in both the program and its web process); how many
    exist at the sampling instant depends on where an animation is, so it
    swings the VmRSS sum by 7.8 MiB from run to run.
    """
    return sum(entry["anon_kib"] + entry["file_kib"] for entry in run["by_name"].values())


def engine_kib(run, key):
    """VmRSS or Pss of the UI, web and network processes, without the sandbox helpers."""
    return sum(entry[key] for name, entry in run["by_name"].items() if name not in SANDBOX_HELPERS)


def report(runs, event="load", startup_target="within 1.05x", memory_target="within +10 MiB"):
    floor = [r for r in runs if r["kind"] == "floor"]
    program = [r for r in runs if r["kind"] == "program"]
    mib = 1024.0
    start_f, start_p = median(floor, "startup_ms"), median(program, "startup_ms")
    cpu_f, cpu_p = median(floor, "cpu_ms"), median(program, "cpu_ms")
    rss_f, rss_p = median(floor, "rss_kib") / mib, median(program, "rss_kib") / mib
    pss_f, pss_p = median(floor, "pss_kib") / mib, median(program, "pss_kib") / mib
    own_f = statistics.median(private_kib(r) for r in floor) / mib
    own_p = statistics.median(private_kib(r) for r in program) / mib
    pair_ratios = [p["startup_ms"] / f["startup_ms"] for f, p in zip(floor, program)]
    out = []
    out.append(f"{len(floor)} floor runs, {len(program)} program runs, interleaved; medians.")
    out.append("")
    out.append("| Measure | Floor | Program | Program vs floor | Target |")
    out.append("|---|---:|---:|---:|---|")
    out.append(f"| Start-up to `{event}` (ms) | {start_f:.0f} | {start_p:.0f} | {start_p / start_f:.3f}x "
               f"| {startup_target} |")
    for key, label in (("rss_kib", "VmRSS"), ("pss_kib", "Pss")):
        three_f = statistics.median(engine_kib(r, key) for r in floor) / mib
        three_p = statistics.median(engine_kib(r, key) for r in program) / mib
        out.append(f"| Resident, {label} of the three processes (MiB) | {three_f:.1f} | {three_p:.1f} | "
                   f"{three_p - three_f:+.1f} MiB | {memory_target} |")
    out.append(f"| Resident, sum of VmRSS, sandbox helpers included (MiB) | {rss_f:.1f} | {rss_p:.1f} | "
               f"{rss_p - rss_f:+.1f} MiB | (diagnostic) |")
    out.append(f"| Resident, sum of Pss, sandbox helpers included (MiB) | {pss_f:.1f} | {pss_p:.1f} | "
               f"{pss_p - pss_f:+.1f} MiB | (diagnostic) |")
    out.append(f"| CPU time of all processes to `{event}` (ms) | {cpu_f:.0f} | {cpu_p:.0f} | "
               f"{cpu_p / cpu_f:.3f}x | (diagnostic) |")
    out.append(f"| VmRSS without shared memory (MiB) | {own_f:.1f} | {own_p:.1f} | {own_p - own_f:+.1f} MiB "
               f"| (diagnostic) |")
    out.append("")
    out.append(f"Start-up ratio per pair: median {statistics.median(pair_ratios):.3f}x, "
               f"range {min(pair_ratios):.3f}x-{max(pair_ratios):.3f}x.")
    # Pss shares pages with every other process mapping the same libraries,
    # so it moves when other programs start or stop; a pair's two runs see
    # nearly the same neighbours.
    for key, label in (("rss_kib", "VmRSS"), ("pss_kib", "Pss")):
        deltas = [(engine_kib(p, key) - engine_kib(f, key)) / mib for f, p in zip(floor, program)]
        out.append(f"{label} difference of the three processes per pair (MiB): median "
                   f"{statistics.median(deltas):+.1f}, range {min(deltas):+.1f} to {max(deltas):+.1f}.")
    out.append(f"Start-up spread (ms): floor {min(r['startup_ms'] for r in floor):.0f}-"
               f"{max(r['startup_ms'] for r in floor):.0f}, program "
               f"{min(r['startup_ms'] for r in program):.0f}-{max(r['startup_ms'] for r in program):.0f}.")
    names = sorted({name for r in runs for name in r.get("moments_ms", {})},
                   key=lambda name: statistics.median(r["moments_ms"][name] for r in runs
                                                      if name in r.get("moments_ms", {})))
    if names:
        out.append("")
        out.append("Moments from exec, medians (ms):")
        out.append("")
        out.append("| Moment | Floor | Program |")
        out.append("|---|---:|---:|")
        for name in names:
            cells = []
            for group in (floor, program):
                values = [r["moments_ms"][name] for r in group if name in r.get("moments_ms", {})]
                cells.append(f"{statistics.median(values):.0f}" if values else "-")
            out.append(f"| {name} | {cells[0]} | {cells[1]} |")
        spans = [r["moments_ms"]["first-paint"] - r["moments_ms"]["mapped"] for r in program
                 if {"first-paint", "mapped"} <= r.get("moments_ms", {}).keys()]
        if spans:
            out.append("")
            out.append(f"Program, window first mapped to the first page's first paint: median "
                       f"{statistics.median(spans):.0f} ms, range {min(spans):.0f}-{max(spans):.0f} ms.")
    out.append("")
    out.append("Median per process name: VmRSS / Pss, and VmRSS split anonymous / file / shared (MiB); "
               "CPU to `load` (ms):")
    out.append("")
    out.append("| Process | Floor | Program |")
    out.append("|---|---:|---:|")
    for name in sorted({n for r in runs for n in r["by_name"]}):
        cells = []
        for group in (floor, program):
            values = [r["by_name"][name] for r in group if name in r["by_name"]]
            if not values:
                cells.append("-")
                continue
            part = {key: statistics.median(v[key] for v in values) / mib
                    for key in ("rss_kib", "pss_kib", "anon_kib", "file_kib", "shmem_kib")}
            cpu = statistics.median(r["cpu_ms_by_name"].get(name, 0.0) for r in group)
            cells.append(f"{part['rss_kib']:.1f} / {part['pss_kib']:.1f} "
                         f"({part['anon_kib']:.1f} / {part['file_kib']:.1f} / {part['shmem_kib']:.1f}); "
                         f"{cpu:.0f} ms")
        out.append(f"| {name} | {cells[0]} | {cells[1]} |")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--floor", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=12, help="runs of each, interleaved")
    parser.add_argument("--warmup", type=int, default=1, help="unrecorded pairs first (page cache)")
    parser.add_argument("--json", help="where to write every run")
    parser.add_argument("--marker", default=MARKER.pattern.decode(),
                        help="regex of the standard-error line that ends start-up; group 1 is its time")
    parser.add_argument("--event", default="load", help="name of that moment in the report")
    parser.add_argument("--target", default="within 1.05x", help="the start-up ratio's target, as reported")
    parser.add_argument("--memory-target", default="within +10 MiB", help="the memory difference's target, as reported")
    parser.add_argument("--settle", type=float, default=SETTLE_S, help="seconds after the marker to sample memory")
    args = parser.parse_args()
    args.floor, args.program = os.path.abspath(args.floor), os.path.abspath(args.program)
    marker = re.compile(args.marker.encode())

    for _ in range(args.warmup):
        run_once("floor", args.floor, marker_pattern=marker, settle_s=args.settle)
        run_once("program", args.program, marker_pattern=marker, settle_s=args.settle)
    runs = []
    for index in range(args.runs):
        for kind, executable in (("floor", args.floor), ("program", args.program)):
            run = run_once(kind, executable, marker_pattern=marker, settle_s=args.settle)
            runs.append(run)
            print(f"  {index + 1:2d} {kind:7s} start-up {run['startup_ms']:7.1f} ms  "
                  f"RSS {run['rss_kib'] / 1024:6.1f} MiB  Pss {run['pss_kib'] / 1024:6.1f} MiB  "
                  f"({run['processes']} processes)", file=sys.stderr, flush=True)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(runs, f, indent=1)
    print(report(runs, args.event, args.target, args.memory_target))


if __name__ == "__main__":
    main()
