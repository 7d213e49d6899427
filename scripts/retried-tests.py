#!/usr/bin/env python3
"""Lists the tests of ctest logs (run with --repeat until-pass:2) that failed at their first try
and passed at their retry, each with its first failure: the first failed assertion of its
output with the lines that follow it, or else the end of its output (a time-out, a crash).
Usage: retried-tests.py LOG...   Prints nothing when no test needed its retry."""
import re
import sys

# "12/80 Test #7: name ....   Passed  1.2 sec", "      Test #7: name ....***Failed  3.4 sec"
RESULT = re.compile(r"^\s*(?:\d+/\d+ )?Test\s+#\d+: (\S+) \.+\s*(\*\*\*)?(.*?)\s+[\d.]+ sec$")
START = re.compile(r"^\s+Start\s+\d+: ")
FAILURE = re.compile(r": Failure$|\[  FAILED  \]|error:|Assertion|Exception")
SHOWN = 12


def first_failure(output):
    for i, line in enumerate(output):
        if FAILURE.search(line):
            return output[i:i + SHOWN]
    return output[-SHOWN:]


def retried(lines):
    failed = {}  # name -> (result, output) of its first failed try
    passed_after = []
    i = 0
    while i < len(lines):
        match = RESULT.match(lines[i])
        i += 1
        if not match:
            continue
        name, bad, result = match.group(1), match.group(2), match.group(3)
        output = []
        while i < len(lines) and not RESULT.match(lines[i]) and not START.match(lines[i]):
            output.append(lines[i])
            i += 1
        while output and not output[-1].strip():
            output.pop()
        if bad and name not in failed:
            failed[name] = (result, output)
        elif not bad and name in failed and name not in passed_after:
            passed_after.append(name)
    return [(name, failed[name]) for name in passed_after]


def main():
    found = []
    for log in sys.argv[1:]:
        with open(log, encoding="utf-8", errors="replace") as f:
            found += retried(f.read().splitlines())
    if not found:
        return 0
    print(f"== tests that passed only at their retry ({len(found)})")
    for name, (result, output) in found:
        print(f"-- {name}: first try {result}")
        for line in first_failure(output):
            print(f"   {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
