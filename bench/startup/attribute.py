#!/usr/bin/env python3
"""Where the program's extra start-up time and memory go.

Runs, interleaved in one display session, five programs that add one thing
at a time on top of the bare floor:

  floor          the bare WebKitGTK floor (a tiny static page)
  page           the floor serving the program's own loading page (src/)
  page-sans      the same page with its font list cut to "sans-serif"
  page+scripts   the page plus the program's page scripts and bridge world
  program        the program itself

Each row is compared with the floor: wall start-up, CPU time of all
processes up to `load` (steadier on a busy host), and memory one second
later without the shared frame buffers (anonymous + file-backed VmRSS; see
measure.private_kib), with the web process's file-backed share (code pages).
"""

import argparse
import os
import re
import shutil
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402

FONT_LIST = re.compile(r"font-family:[^;]*;")
WEB = "WebKitWebProces"


def sans_copy(pages, into):
    """A copy of the page folder whose stylesheet names only "sans-serif"."""
    shutil.copytree(pages, into)
    css = os.path.join(into, "styles.css")
    with open(css) as f:
        text = f.read()
    with open(css, "w") as f:
        f.write(FONT_LIST.sub("font-family: sans-serif;", text))
    return into


def row(name, runs, base):
    mib = 1024.0
    start = statistics.median(r["startup_ms"] for r in runs)
    cpu = statistics.median(r["cpu_ms"] for r in runs)
    web_cpu = statistics.median(r["cpu_ms_by_name"].get(WEB, 0.0) for r in runs)
    own = statistics.median(measure.private_kib(r) for r in runs) / mib
    web_file = statistics.median(r["by_name"].get(WEB, {}).get("file_kib", 0) for r in runs) / mib
    web_anon = statistics.median(r["by_name"].get(WEB, {}).get("anon_kib", 0) for r in runs) / mib
    if base is None:
        base = (start, cpu, web_cpu, own, web_file, web_anon)
    b = base
    text = (f"| {name} | {start:.0f} ({start / b[0]:.3f}x) | {cpu:.0f} ({cpu - b[1]:+.0f}) | "
            f"{web_cpu:.0f} ({web_cpu - b[2]:+.0f}) | {own:.1f} ({own - b[3]:+.1f}) | "
            f"{web_file:.1f} ({web_file - b[4]:+.1f}) | {web_anon:.1f} ({web_anon - b[5]:+.1f}) |")
    return text, base


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the bench build folder")
    parser.add_argument("--pages", required=True, help="the program's page folder (src/)")
    parser.add_argument("--runs", type=int, default=12)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    floor_page = os.path.join(build, "bench/startup/zarn_bench_floor_page")
    scratch = tempfile.mkdtemp(prefix="zarn-bench-pages-")
    try:
        pages = os.path.abspath(args.pages)
        sans = sans_copy(pages, os.path.join(scratch, "sans"))
        variants = [
            ("floor", [os.path.join(build, "bench/startup/zarn_bench_floor")]),
            ("page", [floor_page, pages]),
            ("page-sans", [floor_page, sans]),
            ("page+scripts", [floor_page, pages, "--page-scripts"]),
            ("program", [os.path.join(build, "desktop/zarn-desktop")]),
        ]
        for name, command in variants:  # one unrecorded round: page cache
            measure.run_once(name, command)
        results = {name: [] for name, _ in variants}
        for index in range(args.runs):
            for name, command in variants:
                run = measure.run_once(name, command)
                results[name].append(run)
                print(f"  {index + 1:2d} {name:12s} start-up {run['startup_ms']:7.1f} ms  "
                      f"CPU {run['cpu_ms']:6.1f} ms", file=sys.stderr, flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"{args.runs} runs of each, interleaved; medians, and in brackets the difference from the floor.")
    print()
    print("| Variant | Start-up ms | CPU ms, all | CPU ms, web process | Memory MiB (no shared) "
          "| Web process file-backed MiB | Web process anonymous MiB |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    base = None
    for name, _ in variants:
        text, base = row(name, results[name], base)
        print(text)


if __name__ == "__main__":
    main()
