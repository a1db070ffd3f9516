#!/usr/bin/env python3
"""Summarises swap-time logs written by SwapTimer.c.

Each log: first line is the time the program was loaded, every further line
one buffer swap (monotonic nanoseconds). For each log it prints the first
frame time (load to first swap) and the mean and 99th percentile of the frame
intervals over a steady window: the last WINDOW seconds before the final
TAIL seconds (the tail skips the shutdown). Log names are
<program>-<threads>-<round>.txt; a table of the per-program medians over the
rounds follows.
"""
import argparse
import os
import statistics
import sys


def percentile(values, q):
    s = sorted(values)
    if not s:
        return float("nan")
    k = (len(s) - 1) * q
    lo = int(k)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def summarise(path, window, tail):
    with open(path) as f:
        stamps = [int(line) for line in f if line.strip()]
    if len(stamps) < 3:
        return None
    start, swaps = stamps[0], stamps[1:]
    end = swaps[-1] - tail * 1e9
    begin = end - window * 1e9
    steady = [t for t in swaps if begin <= t <= end]
    gaps = [(b - a) / 1e6 for a, b in zip(steady, steady[1:])]
    if not gaps:
        return None
    return {
        "first": (swaps[0] - start) / 1e6,
        "mean": statistics.fmean(gaps),
        "p99": percentile(gaps, 0.99),
        "frames": len(gaps),
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir", help="folder with the swap logs")
    ap.add_argument("--window", type=float, default=8.0, help="seconds measured")
    ap.add_argument("--tail", type=float, default=1.0, help="seconds skipped at the end")
    args = ap.parse_args()

    rows = {}
    for name in sorted(os.listdir(args.dir)):
        if not name.endswith(".txt"):
            continue
        parts = name[:-4].split("-")
        if len(parts) != 3:
            continue
        program, threads, rnd = parts
        r = summarise(os.path.join(args.dir, name), args.window, args.tail)
        if r is None:
            print(f"{name}: too few frames", file=sys.stderr)
            continue
        print(f"{program:8} threads={threads:4} round={rnd}  first frame {r['first']:8.1f} ms"
              f"  mean {r['mean']:7.3f} ms  p99 {r['p99']:7.3f} ms  ({r['frames']} frames)")
        rows.setdefault((program, threads), []).append(r)

    print()
    print("| program | threads | rounds | mean ms | p99 ms | first frame ms |")
    print("|---|---|---|---|---|---|")
    for (program, threads), rs in sorted(rows.items()):
        med = lambda k: statistics.median(x[k] for x in rs)
        print(f"| {program} | {threads} | {len(rs)} | {med('mean'):.3f} | {med('p99'):.3f} | {med('first'):.1f} |")


if __name__ == "__main__":
    main()
