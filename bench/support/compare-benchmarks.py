#!/usr/bin/env python3
"""Runs Google Benchmark programs in turn, round after round, and prints each benchmark's
median wall and processor time per program with its ratio to the first program's, so that a
build is measured beside its reference in one run on a loaded machine.

  compare-benchmarks.py [--rounds N] [--filter REGEX] REFERENCE PROGRAM [PROGRAM ...]
"""
import argparse
import json
import statistics
import subprocess
import sys


def run(program, pattern):
    command = [program, "--benchmark_format=json"]
    if pattern:
        command.append("--benchmark_filter=" + pattern)
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return {b["name"]: (b["real_time"], b["cpu_time"], b["time_unit"])
            for b in json.loads(out)["benchmarks"] if not b.get("error_occurred")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--filter", default="")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    times = [dict() for _ in args.programs]
    for round_ in range(args.rounds):
        for i, program in enumerate(args.programs):
            for name, figure in run(program, args.filter).items():
                times[i].setdefault(name, []).append(figure)
        print(f"round {round_ + 1} of {args.rounds} done", file=sys.stderr)
    print("benchmark | " + " | ".join(f"program {i + 1} wall, cpu (ratio)"
                                      for i in range(len(args.programs))))
    for name, reference in times[0].items():
        ref_wall = statistics.median(f[0] for f in reference)
        ref_cpu = statistics.median(f[1] for f in reference)
        cells = []
        for program_times in times:
            figures = program_times.get(name)
            if not figures:
                cells.append("failed")
                continue
            wall = statistics.median(f[0] for f in figures)
            cpu = statistics.median(f[1] for f in figures)
            cells.append(f"{wall:.4g}, {cpu:.4g} {figures[0][2]} "
                         f"({wall / ref_wall:.2f}, {cpu / ref_cpu:.2f})")
        print(name + " | " + " | ".join(cells))


if __name__ == "__main__":
    main()
