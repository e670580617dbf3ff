#!/usr/bin/env python3
"""Measures awaited bridge round trips: the program's bridge and the floor.

Makes a self-signed certificate for "localhost" in a temporary folder,
starts the test HTTPS server on a free port, then runs the floor and the
bridge program in turn, `rounds` times each, and prints the median rate of
each and their ratio, both as the ratio of the medians and as the median of
the per-round ratios. Run it inside a display (tests/support/with_display.sh).

With --events it runs only the bridge program, in the page's events mode:
each run reports the median time from a call that makes the shell handle a
"moved" report of the window to the page's listener running, beside the
median awaited round trip measured in the same page; this prints both
per round and their medians over the rounds.
"""

import argparse
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

LINE = re.compile(r"zarn-bench (floor|bridge): calls=(\d+) seconds=([\d.]+) rate=([\d.]+)")
EVENTS_LINE = re.compile(r"zarn-bench events: calls=(\d+) event_median_us=([\d.]+) round_trip_median_us=([\d.]+)")


def make_certificate(folder):
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
         "-nodes", "-days", "1", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost",
         "-keyout", str(folder / "key.pem"), "-out", str(folder / "cert.pem")],
        check=True, capture_output=True)


def start_server(options, folder):
    server = subprocess.Popen(
        [sys.executable, options.server, "--root", options.fixtures, "--cert", str(folder / "cert.pem"),
         "--key", str(folder / "key.pem"), "--port", "0", "--lifetime", "1800",
         "--log", str(folder / "server.log")],
        stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith("port "):
        server.kill()
        raise RuntimeError("the server did not start: %r" % line)
    return server, int(line.split()[1])


def run_one(program, url, certificate, timeout):
    started = time.monotonic()
    done = subprocess.run([program, "--url", url, "--cert", str(certificate)],
                          capture_output=True, text=True, timeout=timeout)
    match = LINE.search(done.stdout)
    if not match:
        raise RuntimeError("%s printed no figures (status %d):\n%s%s"
                           % (program, done.returncode, done.stdout, done.stderr))
    return {"calls": int(match.group(2)), "seconds": float(match.group(3)), "rate": float(match.group(4)),
            "wall": time.monotonic() - started}


def run_events(program, url, certificate, timeout):
    done = subprocess.run([program, "--url", url, "--cert", str(certificate)],
                          capture_output=True, text=True, timeout=timeout)
    match = EVENTS_LINE.search(done.stdout)
    if not match:
        raise RuntimeError("%s printed no event figures (status %d):\n%s%s"
                           % (program, done.returncode, done.stdout, done.stderr))
    return float(match.group(2)), float(match.group(3))


def measure_events(options, url, certificate):
    events, trips = [], []
    for round_number in range(1, options.rounds + 1):
        event, trip = run_events(options.bridge, url, certificate, timeout=300)
        events.append(event)
        trips.append(trip)
        print("round %d  window event %7.1f us  round trip %7.1f us  ratio %.3f" %
              (round_number, event, trip, event / trip), flush=True)
    print()
    print("%d cycles of each kind per run, %d warm-up, %d runs" % (options.calls, options.warmup, options.rounds))
    print("window event to handler: median %.1f us (min %.1f, max %.1f)" %
          (statistics.median(events), min(events), max(events)))
    print("bridge round trip:       median %.1f us (min %.1f, max %.1f)" %
          (statistics.median(trips), min(trips), max(trips)))
    print("event / round trip: %.3f (medians)" % (statistics.median(events) / statistics.median(trips)))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--floor", required=True)
    parser.add_argument("--bridge", required=True)
    parser.add_argument("--server", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--calls", type=int, default=10000)
    parser.add_argument("--warmup", type=int, default=1000)
    parser.add_argument("--events", action="store_true",
                        help="measure window-event delivery beside the round trip (bridge program only)")
    options = parser.parse_args(argv)

    with tempfile.TemporaryDirectory() as temp:
        folder = Path(temp)
        make_certificate(folder)
        server, port = start_server(options, folder)
        url = "https://localhost:%d/bench.html?calls=%d&warmup=%d" % (port, options.calls, options.warmup)
        if options.events:
            try:
                measure_events(options, url + "&mode=events", folder / "cert.pem")
            finally:
                server.terminate()
                server.wait()
            return 0
        rates = {"floor": [], "bridge": []}
        try:
            for round_number in range(1, options.rounds + 1):
                for name, program in (("floor", options.floor), ("bridge", options.bridge)):
                    figures = run_one(program, url, folder / "cert.pem", timeout=300)
                    rates[name].append(figures["rate"])
                    print("round %d %-6s %8.1f calls/s  %6.1f us/call" %
                          (round_number, name, figures["rate"], 1e6 / figures["rate"]), flush=True)
        finally:
            server.terminate()
            server.wait()

    floor = statistics.median(rates["floor"])
    bridge = statistics.median(rates["bridge"])
    # Each round's two runs ran back to back under much the same machine
    # load, so their ratio is steadier than the ratio of the medians.
    ratios = [b / f for f, b in zip(rates["floor"], rates["bridge"])]
    print()
    print("%d awaited calls per run, %d warm-up calls, %d runs of each" %
          (options.calls, options.warmup, options.rounds))
    print("floor  median %8.1f calls/s  %6.1f us/call  (min %.1f, max %.1f)" %
          (floor, 1e6 / floor, min(rates["floor"]), max(rates["floor"])))
    print("bridge median %8.1f calls/s  %6.1f us/call  (min %.1f, max %.1f)" %
          (bridge, 1e6 / bridge, min(rates["bridge"]), max(rates["bridge"])))
    print("bridge / floor: %.3f (medians), %.3f (median of per-round ratios, min %.3f, max %.3f)" %
          (bridge / floor, statistics.median(ratios), min(ratios), max(ratios)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
