#!/usr/bin/env python3
"""A soak of the program: much use compressed into minutes, with its memory,
descriptors and threads sampled after every round.

Runs inside one display session (tests/support/with_display.sh). Starts the
HTTPS stand-in on the program's hosted-application port (serving a copy of
bench/soak/site with this run's plan.json), the bare WebKitGTK floor once
(bench/hosted's floor, on the same site; it stays up as the reference), a
small focus partner window (xmessage), and the program with a fresh home.
The start-up load is a first walk of the pages; then every round does, in
this order:

  * window events: one xdotool chain of moves and resizes of the window,
    with focus flips to the partner window and back;
  * Ctrl+R in the window: the page walks index -> article -> its own
    location.reload() -> a navigation back to index, each document awaiting
    its share of the round's bridge calls, emitting events to itself and
    making and closing resources (site/soak.js), and reporting to the
    stand-in's log;
  * closes (the window is hidden) and re-opens (a second launch of the
    program hands over to the running one over D-Bus and exits);
  * a sample: VmRSS and Pss of the program, its web and network processes,
    and the program's open descriptors (/proc/<pid>/fd) and threads
    (/proc/<pid>/task).

Round 0 is the warm-up; its sample is the start, the last round's the end.
The floor's memory is sampled beside both. Prints a table and writes JSON.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "startup"))
from measure import comm, descendants, fresh_environment, kib_field, memory_of, stop  # noqa: E402

MIB = 1024.0
TITLE = "Zarn"
PARTNER_TITLE = "soak-focus-partner"
# /proc/<pid>/comm keeps 15 characters of a process's name.
KINDS = (("web", "WebKitWebProces"), ("network", "WebKitNetworkPr"))
REPORT = re.compile(r'"GET /report\?([^ ]*) HTTP')
LOAD_TIMEOUT_S = 90.0
ROUND_TIMEOUT_S = 300.0
SETTLE_S = 1.5


# ---- Waiting -----------------------------------------------------------------

def wait_for(predicate, limit, what, step=0.05):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    raise RuntimeError(f"timed out after {limit:.0f} s waiting for {what}")


class ServerLog:
    """The stand-in's request log, read for the pages' /report lines."""

    def __init__(self, path):
        self.path = path

    def reports(self, event):
        try:
            text = self.path.read_text()
        except FileNotFoundError:
            return []
        found = []
        for match in REPORT.finditer(text):
            fields = dict(urllib.parse.parse_qsl(match.group(1)))
            if fields.get("event") == event:
                found.append(fields)
        return found

    def wait(self, event, count, limit=ROUND_TIMEOUT_S):
        def reached():
            if self.reports("lost"):
                raise RuntimeError(f"a page lost its step: {self.reports('lost')[-1]}")
            found = self.reports(event)
            return found[count - 1] if len(found) >= count else None
        return wait_for(reached, limit, f"report {event} #{count}")


def visible_window(title):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True, text=True, check=False)
    found = done.stdout.split()
    return found[0] if found else None


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, capture_output=True)


# ---- Processes ----------------------------------------------------------------

class Started:
    """A process started in a session of its own, standard error to a file."""

    def __init__(self, name, argv, env, folder):
        self.name = name
        self.stderr_path = folder / f"{name}.err"
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen(argv, env=env, cwd=env.get("HOME"), stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr, start_new_session=True)
        self.tree = {}

    @property
    def pid(self):
        return self.process.pid

    def stderr(self):
        return self.stderr_path.read_text(errors="replace")

    def check_running(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"{self.name} exited with status {self.process.returncode}:\n{self.stderr()[-2000:]}")

    def stop(self):
        self.tree.update(descendants(self.pid))
        stop(self.process, self.tree)


def sample_memory(root):
    """VmRSS and Pss (KiB) of the root process and of its web and network
    processes, with the threads and descriptors of each kind."""
    tree = descendants(root)
    pids = {"program": [root]}
    for pid in tree:
        kind = next((kind for kind, name in KINDS if comm(pid) == name), None)
        if kind:
            pids.setdefault(kind, []).append(pid)
    sample = {}
    for kind in ("program",) + tuple(kind for kind, _ in KINDS):
        members = pids.get(kind, [])
        total, _ = memory_of(members)
        # The split says whether growth is heap (anonymous), mapped files or
        # shared memory (mostly the view's frame buffers, which come and go).
        split = {f"{key}_kib": sum(kib_field(f"/proc/{pid}/status", field) for pid in members)
                 for key, field in (("anon", "RssAnon"), ("file", "RssFile"), ("shmem", "RssShmem"))}
        sample[kind] = {**total, **split, "count": len(members),
                        "threads": sum(count_entries(f"/proc/{pid}/task") for pid in members),
                        "fds": sum(count_entries(f"/proc/{pid}/fd") for pid in members)}
    sample["program"].update(shared_buffers_kib(root))
    return sample, tree


def shared_buffers_kib(pid):
    """Resident KiB of the two kinds of shared memory that come and go with
    drawing: the X shared-memory segment the toolkit draws through (one
    mapping of a fixed size, touched further as the window grows) and the
    web view's frame buffers (memfd, about 3.9 MiB each at 1280x800, one or
    two at a time)."""
    found = {"x_shm_kib": 0, "frame_buffers_kib": 0}
    try:
        with open(f"/proc/{pid}/smaps") as f:
            kind = None
            for line in f:
                if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                    kind = ("x_shm_kib" if "/SYSV" in line else
                            "frame_buffers_kib" if "memfd:WebKitSharedMemory" in line else None)
                elif kind and line.startswith("Rss:"):
                    found[kind] += int(line.split()[1])
    except OSError:
        pass
    return found


def count_entries(path):
    try:
        return len(os.listdir(path))
    except OSError:
        return -1


# ---- The soak -----------------------------------------------------------------

def site_with_plan(site, folder, calls_per_round, options):
    root = folder / "site"
    shutil.copytree(site, root)
    # Four documents a round share its calls.
    plan = {"callsPerLoad": -(-calls_per_round // 4), "emitsPerLoad": options.emits,
            "resourcesPerLoad": options.resources}
    (root / "plan.json").write_text(json.dumps(plan))
    return root, plan


def window_events(window, partner, round_number, count):
    """One xdotool chain: moves, every other one with a resize, and a focus
    flip to the partner and back every tenth; about `count` commands."""
    chain = []
    for i in range(count):
        step = (round_number * count + i) % 7
        chain += ["windowmove", window, str(60 + 25 * step), str(40 + 15 * step)]
        if i % 2 == 0:
            chain += ["windowsize", window, str(1000 + 20 * step), str(680 + 10 * step)]
        if i % 10 == 9:
            chain += ["windowactivate", partner, "sleep", "0.05", "windowactivate", window, "sleep", "0.05"]
        chain += ["sleep", "0.005"]
    # The window goes back where it started, so every round ends alike.
    chain += ["windowmove", window, "60", "40", "windowsize", window, "1280", "800"]
    xdotool(*chain)


def close_and_reopen(program_path, env, times):
    for _ in range(times):
        window = visible_window(TITLE)
        subprocess.run(["wmctrl", "-i", "-c", window], check=True)
        wait_for(lambda: visible_window(TITLE) is None, 20, "the closed window to hide")
        second = subprocess.run([program_path], env=env, cwd=env["HOME"], stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=30, check=False)
        if second.returncode != 0:
            raise RuntimeError(f"the second launch exited {second.returncode}: {second.stderr.decode()[-1000:]}")
        wait_for(lambda: visible_window(TITLE), 20, "the re-opened window")


def one_round(number, options, program, env, log, partner):
    """Events, the page walk, closes and re-opens; answers the round's record."""
    started = time.monotonic()
    window = wait_for(lambda: visible_window(TITLE), 20, "the program's window")
    window_events(window, partner, number, options.events)
    time.sleep(0.5)
    xdotool("windowactivate", "--sync", window, "key", "--clearmodifiers", "ctrl+r")
    begun = log.wait("round-start", number + 2)
    done = log.wait("round-done", number + 2)
    close_and_reopen(options.program, env, options.reopens)
    time.sleep(SETTLE_S)
    program.check_running()
    memory, tree = sample_memory(program.pid)
    program.tree.update(tree)
    heard = {key: int(begun.get(key, 0)) for key in ("moved", "resized", "focus", "blur")}
    return {"round": number, "seconds": time.monotonic() - started,
            "calls": int(done["calls"]), "other_calls": int(done["other"]), "errors": int(done["errors"]),
            "pings_heard_by_last_document": int(done.get("pings", 0)),
            "last_error": done.get("lastError", ""), "heard": heard, "memory": memory,
            "fds": memory["program"]["fds"], "threads": memory["program"]["threads"]}


def floor_sample(floor):
    sample, tree = sample_memory(floor.pid)
    floor.tree.update(tree)
    sample["total"], _ = memory_of(tree)
    return sample


def soak(options, folder):
    log_path = folder / "server.log"
    log = ServerLog(log_path)
    # The warm-up round and the measured ones share the calls.
    calls_per_round = -(-options.calls // (options.rounds + 1))
    root, plan = site_with_plan(options.site, folder, calls_per_round, options)
    started = []
    attached = None
    server = subprocess.Popen(
        [sys.executable, options.server, "--root", str(root), "--cert", options.cert, "--key", options.key,
         "--port", str(options.port), "--lifetime", "7200", "--log", str(log_path)],
        stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline()
        if not line.startswith("port "):
            raise RuntimeError(f"the stand-in did not start on port {options.port}: {line!r}")
        home_env = fresh_environment(str(folder / "floor-home"))
        floor = Started("floor", [options.floor], home_env, folder)
        started.append(floor)
        wait_for(lambda: f"https://localhost:{options.port}/" in floor.stderr(), LOAD_TIMEOUT_S, "the floor's load")
        partner = Started("partner", ["xmessage", "-title", PARTNER_TITLE, "-geometry", "+1500+950",
                                      "focus partner"], dict(os.environ), folder)
        started.append(partner)
        partner_window = wait_for(lambda: visible_window(PARTNER_TITLE), 20, "the focus partner")

        env = fresh_environment(str(folder / "program-home"))
        program = Started("program", [options.program], env, folder)
        started.append(program)
        log.wait("round-done", 1, LOAD_TIMEOUT_S)
        print(f"{options.rounds} rounds after a warm-up round; {plan['callsPerLoad'] * 4} bridge calls, "
              f"{options.events} window-event steps and {options.reopens} close/re-open pairs a round",
              file=sys.stderr, flush=True)

        rounds = []
        floor_start = None
        for number in range(options.rounds + 1):
            record = one_round(number, options, program, env, log, partner_window)
            rounds.append(record)
            if number == 0:
                floor_start = floor_sample(floor)
                if options.attach:
                    attached = Started("attached", shlex.split(options.attach.format(pid=program.pid)),
                                       dict(os.environ), folder)
            print(progress_line(record), file=sys.stderr, flush=True)
        floor_end = floor_sample(floor)
        warnings = [line for line in program.stderr().splitlines() if re.search(r"CRITICAL|WARNING", line)]
        return {"plan": plan, "rounds": rounds, "floor": {"start": floor_start, "end": floor_end},
                "program_warnings": warnings[:20], "program_warning_count": len(warnings)}
    finally:
        for process in reversed(started):
            process.stop()
        if attached:
            # An attached tool ends with the program and writes its findings then.
            attached.process.wait(timeout=300)
        server.terminate()
        server.wait()


# ---- Report -------------------------------------------------------------------

def mib(kib):
    return kib / MIB


def progress_line(record):
    memory = record["memory"]
    heard = record["heard"]
    return (f"  round {record['round']:3d}  {record['seconds']:5.1f} s  calls {record['calls']:6d}"
            f" (+{record['other_calls']} other, {record['errors']} failed)"
            f"  heard {heard['moved']}/{heard['resized']}/{heard['focus']}/{heard['blur']}"
            f"  program {mib(memory['program']['rss_kib']):6.1f}/{mib(memory['program']['pss_kib']):6.1f} MiB"
            f"  fds {record['fds']}  threads {record['threads']}")


def slope(values):
    """Least-squares growth per round."""
    n = len(values)
    if n < 2:
        return 0.0
    mean_x = (n - 1) / 2
    mean_y = sum(values) / n
    numerator = sum((x - mean_x) * (y - mean_y) for x, y in enumerate(values))
    return numerator / sum((x - mean_x) ** 2 for x in range(n))


def report(result):
    rounds = result["rounds"]
    start, end = rounds[0], rounds[-1]
    floor_start, floor_end = result["floor"]["start"], result["floor"]["end"]
    out = []
    calls = sum(r["calls"] for r in rounds)
    other = sum(r["other_calls"] for r in rounds)
    errors = sum(r["errors"] for r in rounds)
    heard = {key: sum(r["heard"][key] for r in rounds) for key in rounds[0]["heard"]}
    out.append(f"{len(rounds) - 1} rounds after a warm-up round (round 0); {calls} awaited bridge calls "
               f"(window query) and {other} others (emits, resources), {errors} failed; window events heard "
               f"by the page: {heard['moved']} moved, {heard['resized']} resized, {heard['focus']} focus, "
               f"{heard['blur']} blur; {4 * len(rounds)} page loads (+1 at start-up).")
    out.append("")
    out.append("Per round, after the round (MiB; VmRSS / Pss):")
    out.append("")
    out.append("| Round | Program | Program anonymous | Program X shm + frame buffers | Web process "
               "| Network process | Program fds | Program threads |")
    out.append("|---:|---:|---:|---:|---:|---:|---:|---:|")
    for r in rounds:
        m = r["memory"]
        cells = [f"{mib(m[k]['rss_kib']):.1f} / {mib(m[k]['pss_kib']):.1f}" for k in ("program", "web", "network")]
        cells[1:1] = [f"{mib(m['program']['anon_kib']):.1f}",
                      f"{mib(m['program']['x_shm_kib']):.1f} + {mib(m['program']['frame_buffers_kib']):.1f}"]
        out.append(f"| {r['round']} | {' | '.join(cells)} | {r['fds']} | {r['threads']} |")
    out.append("")
    out.append("Start (after round 0) and end (after the last round), beside the floor sampled at the same "
               "moments (MiB):")
    out.append("")
    out.append("| Process | Start VmRSS / Pss | End VmRSS / Pss | Growth VmRSS / Pss | Trend VmRSS (per round) "
               "| Floor start VmRSS / Pss | Floor end VmRSS / Pss | End vs floor (VmRSS) |")
    out.append("|---|---:|---:|---:|---:|---:|---:|---:|")
    for kind in ("program", "web", "network"):
        s, e = start["memory"][kind], end["memory"][kind]
        fs, fe = floor_start.get(kind, {}), floor_end.get(kind, {})
        trend = slope([mib(r["memory"][kind]["rss_kib"]) for r in rounds[1:]])
        ratio = e["rss_kib"] / fe["rss_kib"] if fe.get("rss_kib") else float("nan")
        out.append(f"| {kind} | {mib(s['rss_kib']):.1f} / {mib(s['pss_kib']):.1f} "
                   f"| {mib(e['rss_kib']):.1f} / {mib(e['pss_kib']):.1f} "
                   f"| {mib(e['rss_kib'] - s['rss_kib']):+.1f} / {mib(e['pss_kib'] - s['pss_kib']):+.1f} "
                   f"| {trend:+.3f} "
                   f"| {mib(fs.get('rss_kib', 0)):.1f} / {mib(fs.get('pss_kib', 0)):.1f} "
                   f"| {mib(fe.get('rss_kib', 0)):.1f} / {mib(fe.get('pss_kib', 0)):.1f} | {ratio:.3f}x |")
    s_sum = sum(start["memory"][k]["rss_kib"] for k in ("program", "web", "network"))
    e_sum = sum(end["memory"][k]["rss_kib"] for k in ("program", "web", "network"))
    out.append(f"| all three | {mib(s_sum):.1f} | {mib(e_sum):.1f} | {mib(e_sum - s_sum):+.1f} | "
               f"| {mib(floor_start['total']['rss_kib']):.1f} | {mib(floor_end['total']['rss_kib']):.1f} "
               f"| {e_sum / floor_end['total']['rss_kib']:.3f}x |")
    out.append("")
    growth = mib(end["memory"]["program"]["rss_kib"] - start["memory"]["program"]["rss_kib"])
    growth_pss = mib(end["memory"]["program"]["pss_kib"] - start["memory"]["program"]["pss_kib"])
    floor_ui = floor_end.get("program", {}).get("rss_kib", 0)
    out.append(f"Program's own process: {growth:+.1f} MiB VmRSS, {growth_pss:+.1f} MiB Pss after the warm-up "
               f"(target: less than +5 MiB: {'met' if max(growth, growth_pss) < 5 else 'MISSED'}); "
               f"{growth / mib(floor_ui):+.1%} of the floor's UI process." if floor_ui else "")
    s, e = start["memory"]["program"], end["memory"]["program"]
    parts = [(key, label) for key, label in (("anon_kib", "anonymous (heap)"), ("file_kib", "mapped files"),
                                              ("x_shm_kib", "X shared-memory segment"),
                                              ("frame_buffers_kib", "web view frame buffers")) if key in s]
    rest = (e["rss_kib"] - sum(e[key] for key, _ in parts)) - (s["rss_kib"] - sum(s[key] for key, _ in parts))
    out.append("Program's VmRSS growth by kind: " + ", ".join(
        f"{label} {mib(e[key] - s[key]):+.1f} MiB" for key, label in parts) + f", other {mib(rest):+.1f} MiB.")
    anon = [mib(r["memory"]["program"]["anon_kib"]) for r in rounds]
    out.append(f"Program's anonymous memory (heap; RssAnon): {anon[0]:.1f} MiB at the start, {anon[-1]:.1f} MiB at "
               f"the end ({anon[-1] - anon[0]:+.1f} MiB), trend {slope(anon[1:]):+.3f} MiB per round.")
    fds = [r["fds"] for r in rounds]
    threads = [r["threads"] for r in rounds]
    out.append(f"Program's descriptors: {fds[0]} at the start, {fds[-1]} at the end, {min(fds)}-{max(fds)} over "
               f"the rounds (target: no growth: {'met' if max(fds[1:] or fds) <= fds[0] else 'MISSED'}).")
    out.append(f"Program's threads: {threads[0]} at the start, {threads[-1]} at the end, {min(threads)}-"
               f"{max(threads)} over the rounds (target: no growth: "
               f"{'met' if max(threads[1:] or threads) <= threads[0] else 'MISSED'}).")
    out.append(f"Warnings on the program's standard error: {result['program_warning_count']}.")
    return "\n".join(out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--rounds", type=int, default=20, help="measured rounds, after one warm-up round")
    parser.add_argument("--calls", type=int, default=100000, help="awaited bridge calls over all rounds")
    parser.add_argument("--events", type=int, default=120, help="window-event steps a round (move, resize, focus)")
    parser.add_argument("--reopens", type=int, default=2, help="closes and re-opens a round")
    parser.add_argument("--emits", type=int, default=100,
                        help="events a document emits to itself (each one delivered to it)")
    parser.add_argument("--resources", type=int, default=10, help="images and menu items a document makes and closes")
    parser.add_argument("--json", help="where to write every round")
    parser.add_argument("--attach", help="investigations: a command started after the warm-up round, {pid} the "
                        "program's (such as 'heaptrack -p {pid} -o FILE'); it should end when the program does")
    options = parser.parse_args(argv)
    options.program, options.floor = os.path.abspath(options.program), os.path.abspath(options.floor)

    with tempfile.TemporaryDirectory(prefix="zarn-soak-") as temp:
        result = soak(options, Path(temp))
    if options.json:
        with open(options.json, "w") as f:
            json.dump(result, f, indent=1)
    print(report(result))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
