#!/usr/bin/env python3
"""Measures click-to-opener latency: the program and the floor.

Starts the test HTTPS server on the program's hosted-application port, then
runs the floor and the program in turn, `rounds` times each. In each run it
clicks the page's one external anchor `clicks` times (after a few warm-up
clicks) with the X test extension and times each click from just before the
button press to the opener's own first clock reading (CLOCK_MONOTONIC on
both sides). Prints each run's median, then the median and spread of all
clicks of each. Run it inside a display (tests/support/with_display.sh).
"""

import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


class XTest:
    """Button presses and pointer moves through the X test extension."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def click(self):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)


def wait_for(predicate, limit, step=0.0002):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return False


def read_lines(path):
    try:
        return path.read_text().splitlines()
    except FileNotFoundError:
        return []


def find_window(title):
    found = []

    def search():
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                              capture_output=True, text=True)
        found[:] = done.stdout.split()
        return bool(found)

    if not wait_for(search, 60, step=0.1):
        raise RuntimeError("no window titled %s" % title)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]],
                              capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def run_one(name, command, title, options, folder, xtest, server_log):
    log = folder / ("%s-opener.log" % name)
    if log.exists():
        log.unlink()
    home = folder / "home"
    home.mkdir(exist_ok=True)
    env = dict(os.environ, ZARN_BENCH_OPENER_LOG=str(log), HOME=str(home),
               XDG_CONFIG_HOME=str(home / ".config"), XDG_CACHE_HOME=str(home / ".cache"),
               XDG_DATA_HOME=str(home / ".local/share"))
    ready_before = sum("event=ready" in line for line in read_lines(server_log))
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for(lambda: sum("event=ready" in line for line in read_lines(server_log)) > ready_before,
                        90, step=0.05):
            raise RuntimeError("%s: the page never got ready" % name)
        x, y, width, height = find_window(title)
        xtest.move(x + width // 2, y + height // 2 + 20)
        time.sleep(0.3)
        latencies = []
        total = options.warmup + options.clicks
        for index in range(total):
            started = time.monotonic_ns()
            xtest.click()
            if not wait_for(lambda: len(read_lines(log)) > index, 10):
                raise RuntimeError("%s: click %d never reached the opener" % (name, index))
            stamp = int(read_lines(log)[index].split(" ", 1)[0])
            if index >= options.warmup:
                latencies.append((stamp - started) / 1e6)
            time.sleep(options.pause)
        # Each click started the opener once, for its own address.
        time.sleep(0.5)
        addresses = [line.split(" ", 1)[1] for line in read_lines(log)]
        if len(addresses) != total or len(set(addresses)) != total:
            raise RuntimeError("%s: %d starts for %d clicks (%d addresses)"
                               % (name, len(addresses), total, len(set(addresses))))
        return latencies
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def describe(values):
    ordered = sorted(values)
    tenth = ordered[len(ordered) // 10]
    ninetieth = ordered[(len(ordered) * 9) // 10]
    return "median %6.2f ms  (p10 %.2f, p90 %.2f, min %.2f, max %.2f, n=%d)" % (
        statistics.median(values), tenth, ninetieth, ordered[0], ordered[-1], len(values))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--opener", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--clicks", type=int, default=50)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--pause", type=float, default=0.1, help="seconds between clicks")
    options = parser.parse_args(argv)

    xtest = XTest()
    with tempfile.TemporaryDirectory() as temp:
        folder = Path(temp)
        server_log = folder / "server.log"
        server = subprocess.Popen(
            [sys.executable, options.server, "--root", options.fixtures, "--cert", options.cert, "--key",
             options.key, "--port", str(options.port), "--lifetime", "3600", "--log", str(server_log)],
            stdout=subprocess.PIPE, text=True)
        try:
            line = server.stdout.readline()
            if not line.startswith("port "):
                raise RuntimeError("the server did not start: %r" % line)
            url = "https://localhost:%d/" % options.port
            runs = {
                "floor": ([options.floor, "--url", url, "--cert", options.cert, "--opener", options.opener],
                          "Links floor"),
                "program": ([options.program], "Zarn"),
            }
            figures = {"floor": [], "program": []}
            for round_number in range(1, options.rounds + 1):
                for name, (command, title) in runs.items():
                    latencies = run_one(name, command, title, options, folder, xtest, server_log)
                    figures[name].extend(latencies)
                    print("round %d %-7s %s" % (round_number, name, describe(latencies)), flush=True)
            print()
            for name in ("floor", "program"):
                print("all     %-7s %s" % (name, describe(figures[name])))
        finally:
            server.terminate()
            server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
