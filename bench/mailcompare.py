#!/usr/bin/env python3
"""Times mailtool beside the reference tools as whole processes, in one run: Japanese code
conversion beside iconv and nkf, base64 beside coreutils, the parse of two 10 MB mails (one with
50 attachments, one whose one text part is ISO-2022-JP) beside GMime and Python's email package. The commands of a task run in turn,
in a new order each round; each round gives the ratio of mailtool's time to the fastest
reference's, and the script prints the median time of each command, the median ratio and
each command's peak memory as a multiple of its input.

Usage: bench/mailcompare.py [--rounds N] [--sizes 10,100] [--parse-only] [bench build folder]
The bench build (scripts/build.sh bench) provides mailtool, mailcodec_bench,
mailparse_bench and mailparse_gmime."""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

PYTHON_PARSE = ("import email, email.policy, sys\n"
                "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
                "for p in m.walk():\n"
                "    if not p.is_multipart():\n"
                "        p.get_content()\n")


def run(command, stdin_path):
    """Wall time in seconds of one run."""
    with open(stdin_path, "rb") as source, open(os.devnull, "wb") as sink:
        start = time.perf_counter()
        status = subprocess.run(command, stdin=source, stdout=sink).returncode
        elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: %s" % " ".join(command))
    return elapsed


def peak_memory(command, stdin_path):
    """Peak resident memory in bytes, as GNU time reports it for the command alone (the
    figure that a child forked from this script reports would include the script's)."""
    with tempfile.NamedTemporaryFile("r") as report, open(stdin_path, "rb") as source, \
            open(os.devnull, "wb") as sink:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                       stdin=source, stdout=sink, check=True)
        return int(report.read().split()[-1]) * 1024


def compare(name, ours, references, stdin_path, input_bytes, rounds):
    commands = [("mailtool", ours)] + references
    times = {label: [] for label, _ in commands}
    peaks = {label: peak_memory(command, stdin_path) for label, command in commands}
    ratios = []
    for _ in range(rounds):
        order = list(commands)
        random.shuffle(order)
        this_round = {}
        for label, command in order:
            elapsed = run(command, stdin_path)
            this_round[label] = elapsed
            times[label].append(elapsed)
        ratios.append(this_round["mailtool"] / min(this_round[label] for label, _ in references))
    print("%s (%.1f MB)" % (name, input_bytes / 1048576))
    for label, _ in commands:
        print("  %-22s %8.1f ms   peak memory %5.2f x input" %
              (label, statistics.median(times[label]) * 1000, peaks[label] / input_bytes))
    print("  ratio mailtool / fastest reference: %.2f (median of %d rounds)" % (statistics.median(ratios), rounds))
    return statistics.median(ratios), peaks["mailtool"] / input_bytes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--sizes", default="10,100")
    parser.add_argument("--parse-only", action="store_true", help="only the two mails")
    parser.add_argument("build", nargs="?", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "bench"))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    mailtool = os.path.join(build, "tools", "mailtool", "mailtool")
    summary = []
    with tempfile.TemporaryDirectory() as work:
        sample = os.path.join(work, "sample10.sjis")
        subprocess.run([os.path.join(build, "bench", "mailcodec", "mailcodec_bench"), "--write-sample", sample], check=True)
        for size in [] if args.parse_only else [int(s) for s in args.sizes.split(",")]:
            sjis = os.path.join(work, "sample%d.sjis" % size)
            if size != 10:
                with open(sample, "rb") as source:
                    block = source.read()
                with open(sjis, "wb") as out:
                    for _ in range(size // 10):
                        out.write(block)
            files = {"sjis": sjis}
            for code, name in (("jis", "ISO-2022-JP"), ("euc", "EUC-JP-MS")):
                files[code] = sjis.replace(".sjis", "." + code)
                with open(sjis, "rb") as source, open(files[code], "wb") as out:
                    subprocess.run(["iconv", "-f", "CP932", "-t", name], stdin=source, stdout=out, check=True)
            files["b64"] = sjis.replace(".sjis", ".b64")
            with open(sjis, "rb") as source, open(files["b64"], "wb") as out:
                subprocess.run(["base64", "-w", "76"], stdin=source, stdout=out, check=True)
            iconv_names = {"sjis": "CP932", "jis": "ISO-2022-JP", "euc": "EUC-JP-MS"}
            nkf_flags = {"sjis": ("-S", "-s"), "jis": ("-J", "-j"), "euc": ("-E", "-e")}
            for source_code, target_code in (("sjis", "jis"), ("jis", "sjis"), ("sjis", "euc"), ("euc", "sjis")):
                path = files[source_code]
                references = [("iconv", ["iconv", "-f", iconv_names[source_code], "-t", iconv_names[target_code]]),
                              ("nkf", ["nkf", "-x", nkf_flags[source_code][0], nkf_flags[target_code][1]])]
                summary.append(("%s -> %s, %d MB" % (source_code, target_code, size),) + compare(
                    "%s -> %s" % (source_code, target_code),
                    [mailtool, "convert", "--from", source_code, "--to", target_code],
                    references, path, os.path.getsize(path), args.rounds))
            summary.append(("base64 encode, %d MB" % size,) + compare(
                "base64 encode", [mailtool, "base64"], [("coreutils base64", ["base64", "-w", "76"])],
                sjis, os.path.getsize(sjis), args.rounds))
            summary.append(("base64 decode, %d MB" % size,) + compare(
                "base64 decode", [mailtool, "base64", "-d"], [("coreutils base64", ["base64", "-d"])],
                files["b64"], os.path.getsize(files["b64"]), args.rounds))
        for option, name, label in (("--write-sample", "mail10.eml", "50 attachments"),
                                    ("--write-text-sample", "text10.eml", "a 10 MB text part")):
            mail = os.path.join(work, name)
            subprocess.run([os.path.join(build, "bench", "mailparse", "mailparse_bench"), option, mail], check=True)
            references = [("GMime", [os.path.join(build, "bench", "mailparse", "mailparse_gmime"), mail]),
                          ("Python email", [sys.executable, "-c", PYTHON_PARSE, mail])]
            ratio, memory = compare("parse of a mail with " + label, [mailtool, "parse", mail],
                                    references, mail, os.path.getsize(mail), args.rounds)
            summary.append(("parse, %s (fastest of GMime and Python)" % label, ratio, memory))
    print("\nsummary (ratio mailtool / fastest reference; peak memory / input)")
    for name, ratio, memory in summary:
        print("  %-44s %5.2f   %5.2f" % (name, ratio, memory))


if __name__ == "__main__":
    main()
