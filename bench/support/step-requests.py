#!/usr/bin/env python3
"""Counts the requests to Wine's server that each marked step made, in a trace written by a
program run with FW_PROGRAM_TRACE and FW_BENCH_MARK_STEPS (bench/org/measure.sh): the
request lines between a lookup of the atom "fw-<kind>-step" and the next lookup of
"fw-step-painted".
Prints, per kind of step, the median, least and most requests a step and the most frequent
requests with their number a step.
  python3 bench/support/step-requests.py TRACE"""
import collections
import re
import statistics
import sys

REQUEST = re.compile(r"^[0-9a-f]{4}: ([a-z_]+)\( ")
BEGIN = re.compile(r'find_atom\(.*name=L"fw-([a-z]+)-step"')

steps = collections.defaultdict(list)
kinds = collections.defaultdict(collections.Counter)
kind = None
with open(sys.argv[1], errors="replace") as trace:
    for line in trace:
        begin = BEGIN.search(line)
        if begin:
            kind, count, names = begin.group(1), 0, collections.Counter()
            continue
        if 'name=L"fw-step-painted"' in line and "find_atom(" in line:
            if kind:
                steps[kind].append(count)
                kinds[kind].update(names)
            kind = None
            continue
        request = REQUEST.match(line)
        if kind and request:
            count += 1
            names[request.group(1)] += 1
for name, counts in sorted(steps.items()):
    print("%s steps %d: requests a step median %d, least %d, most %d" % (
        name, len(counts), statistics.median(counts), min(counts), max(counts)))
    print("  " + ", ".join("%s %.1f" % (request, number / len(counts))
                           for request, number in kinds[name].most_common(8)))
