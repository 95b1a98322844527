#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times camera_bench of an earlier commit beside this tree's, interleaved.

  scripts/bench-compare.py COMMIT [--rounds N] [--filter REGEX] [--cpu N]

Builds camera_bench of COMMIT (exported with git archive into
BUILD-compare/COMMIT, configured with the library and the benchmarks alone)
and of this tree (in BUILD-compare/HEAD, the same configuration, so that both
are built alike whatever BUILD holds), then runs every benchmark both have, one
benchmark at a time, the earlier build and this one back to back, the order
alternating from round to round, each pinned to one core. A machine's load
then falls on both alike. Prints each benchmark's median CPU time over the
rounds before and after, their ratio, and marks ratios over 1.05.
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONFIGURE = [
    "-DCMAKE_BUILD_TYPE=Release",
    "-DVIEWER_BUILD_VIEWER=OFF",
    "-DVIEWER_BUILD_EXAMPLES=OFF",
    "-DVIEWER_PYTHON=OFF",
    "-DVIEWER_BENCH=ON",
    "-DBUILD_TESTING=OFF",
    "-DVIEWER_WERROR=OFF",
]


def run(args, **kwargs):
    return subprocess.run(args, check=True, **kwargs)


def build(source, build_dir, jobs):
    run(["cmake", "-S", source, "-B", build_dir] + CONFIGURE, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "camera_bench"],
        stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bench", "camera_bench")


def export(commit, directory):
    """The commit's files in directory, once; an existing export is kept."""
    if os.path.isdir(directory):
        return
    os.makedirs(directory)
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", commit], stdout=subprocess.PIPE)
    run(["tar", "-x", "-C", directory], stdin=archive.stdout)
    if archive.wait() != 0:
        sys.exit(f"bench-compare: git archive {commit} failed")


def names(binary):
    out = run([binary, "--benchmark_list_tests"], capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines() if line.strip()]


def time_one(binary, name, cpu, min_time):
    """CPU ns of one run of one benchmark."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [binary, f"--benchmark_filter=^{re.escape(name)}$",
                   f"--benchmark_min_time={min_time}", f"--benchmark_out={out.name}",
                   "--benchmark_out_format=json"]
        if cpu is not None:
            command = ["taskset", "-c", str(cpu)] + command
        run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    runs = [b for b in report["benchmarks"] if b.get("run_type") == "iteration"]
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    return statistics.median(b["cpu_time"] * scale[b["time_unit"]] for b in runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("commit", help="the earlier commit (any name git takes)")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--filter", default="", help="a regular expression the names must match")
    parser.add_argument("--cpu", type=int, default=None, help="the core to pin both runs to")
    parser.add_argument("--min-time", type=float, default=0.1, help="seconds per run")
    parser.add_argument("--build", default=os.environ.get("BUILD", "build"))
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()

    commit = run(["git", "-C", ROOT, "rev-parse", "--short", args.commit],
                 capture_output=True, text=True).stdout.strip()
    base = os.path.join(ROOT, args.build + "-compare")
    source = os.path.join(base, commit, "src")
    export(commit, source)
    before = build(source, os.path.join(base, commit, "build"), args.jobs)
    after = build(ROOT, os.path.join(base, "HEAD"), args.jobs)

    shared = sorted(set(names(before)) & set(names(after)))
    shared = [n for n in shared if re.search(args.filter, n)]
    if not shared:
        sys.exit("bench-compare: no benchmark both builds have matches")

    times = {n: ([], []) for n in shared}
    for r in range(args.rounds):
        for n in shared:
            order = [(0, before), (1, after)]
            if r % 2:
                order.reverse()
            for side, binary in order:
                times[n][side].append(time_one(binary, n, args.cpu, args.min_time))
        print(f"bench-compare: round {r + 1} of {args.rounds}", file=sys.stderr)

    width = max(len(n) for n in shared)
    print(f"{'benchmark':<{width}} {commit + ' ns':>12} {'now ns':>10} {'ratio':>7}")
    for n in shared:
        old = statistics.median(times[n][0])
        new = statistics.median(times[n][1])
        ratio = new / old
        mark = "  over 5%" if ratio > 1.05 else ""
        print(f"{n:<{width}} {old:12.1f} {new:10.1f} {ratio:7.2f}{mark}")


if __name__ == "__main__":
    main()
