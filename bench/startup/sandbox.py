#!/usr/bin/env python3
"""What the page process's sandbox costs at start-up and in memory.

Runs, interleaved in one display session, in rounds of three:

  floor       the bare WebKitGTK floor, for scale (it runs no sandbox)
  sandboxed   the program as it ships: its page process inside bubblewrap,
              with xdg-dbus-proxy filtering its session bus
  unsandboxed the same executable with the engine's sandbox switched off
              (WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1, read by the engine)

Each run is measured as in measure.py (start-up to the first `load`, CPU to
it, VmRSS and Pss one second later summed over every descendant, which for
the sandboxed program includes the bwrap and xdg-dbus-proxy processes).
"""

import argparse
import os
import statistics
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure  # noqa: E402

UNSANDBOXED_ENV = {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1"}
MIB = 1024.0


def one_round(floor, program):
    return {
        "floor": measure.run_once("floor", floor),
        "sandboxed": measure.run_once("program", program),
        "unsandboxed": measure.run_once("program", program, extra_env=UNSANDBOXED_ENV),
    }


def spread(values):
    return f"median {statistics.median(values):.3f}, range {min(values):.3f}-{max(values):.3f}"


def report(rounds):
    def med(kind, key, scale=1.0):
        return statistics.median(r[kind][key] for r in rounds) / scale

    out = [f"{len(rounds)} interleaved rounds (floor, sandboxed, unsandboxed); medians.", "",
           "| Measure | Floor | Unsandboxed | Sandboxed | Sandboxed vs unsandboxed |", "|---|---:|---:|---:|---:|"]
    for key, label, scale in (("startup_ms", "Start-up to `load` (ms)", 1.0),
                              ("cpu_ms", "CPU time of all processes to `load` (ms)", 1.0)):
        f, u, s = (med(kind, key, scale) for kind in ("floor", "unsandboxed", "sandboxed"))
        out.append(f"| {label} | {f:.0f} | {u:.0f} | {s:.0f} | {s / u:.3f}x |")
    for key, label in (("rss_kib", "Resident, sum of VmRSS (MiB)"), ("pss_kib", "Resident, sum of Pss (MiB)")):
        f, u, s = (med(kind, key, MIB) for kind in ("floor", "unsandboxed", "sandboxed"))
        out.append(f"| {label} | {f:.1f} | {u:.1f} | {s:.1f} | {s - u:+.1f} MiB |")
    f, u, s = (med(kind, "processes") for kind in ("floor", "unsandboxed", "sandboxed"))
    out.append(f"| Processes | {f:.0f} | {u:.0f} | {s:.0f} | {s - u:+.0f} |")
    out.append("")
    out.append("Per round, sandboxed / unsandboxed start-up: "
               + spread([r["sandboxed"]["startup_ms"] / r["unsandboxed"]["startup_ms"] for r in rounds]) + ".")
    out.append("Per round, start-up against the floor: sandboxed "
               + spread([r["sandboxed"]["startup_ms"] / r["floor"]["startup_ms"] for r in rounds])
               + "; unsandboxed "
               + spread([r["unsandboxed"]["startup_ms"] / r["floor"]["startup_ms"] for r in rounds]) + ".")
    for key, label in (("rss_kib", "VmRSS"), ("pss_kib", "Pss")):
        deltas = [(r["sandboxed"][key] - r["unsandboxed"][key]) / MIB for r in rounds]
        out.append(f"{label}, sandboxed minus unsandboxed per round (MiB): median {statistics.median(deltas):+.1f}, "
                   f"range {min(deltas):+.1f} to {max(deltas):+.1f}.")
    out.append("")
    out.append("Median VmRSS / Pss per process name (MiB), sandboxed run:")
    out.append("")
    names = sorted({n for r in rounds for n in r["sandboxed"]["by_name"]})
    for name in names:
        values = [r["sandboxed"]["by_name"][name] for r in rounds if name in r["sandboxed"]["by_name"]]
        out.append(f"- {name} (x{values[0]['count']}): {statistics.median(v['rss_kib'] for v in values) / MIB:.1f}"
                   f" / {statistics.median(v['pss_kib'] for v in values) / MIB:.1f}")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--floor", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=12, help="interleaved rounds")
    args = parser.parse_args()
    floor, program = os.path.abspath(args.floor), os.path.abspath(args.program)
    one_round(floor, program)  # unrecorded: warms the page cache
    rounds = []
    for index in range(args.runs):
        rounds.append(one_round(floor, program))
        cells = "  ".join(f"{kind} {run['startup_ms']:6.0f} ms {run['rss_kib'] / MIB:6.1f} MiB"
                          for kind, run in rounds[-1].items())
        print(f"  {index + 1:2d} {cells}", file=sys.stderr, flush=True)
    print(report(rounds))


if __name__ == "__main__":
    main()
