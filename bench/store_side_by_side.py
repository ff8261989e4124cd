#!/usr/bin/env python3
"""Saves and loads gp.dat archives of N tests (80 rows each) with our store codec and with
.NET's BinaryFormatter under Mono, each in a fresh process on the same data, and prints the
times, the ratios and each side's peak memory.

usage: store_side_by_side.py BENCH_STORE MONO STORE_FIXTURE_EXE [N ...]   (default N: 1000 10000)
"""
import json
import os
import subprocess
import sys
import tempfile


def run(command, env=None):
    out = subprocess.run(command, check=True, stdout=subprocess.PIPE, env=env).stdout
    return json.loads(out.decode("utf-8").strip().splitlines()[-1])


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    bench, mono, fixture = argv[1:4]
    sizes = [int(n) for n in argv[4:]] or [1000, 10000]
    env = dict(os.environ, TZ="UTC")
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for n in sizes:
            ours = run([bench, "--single", str(n), os.path.join(work, "ours-%d" % n)], env)
            theirs = run([mono, fixture, "time", os.path.join(work, "theirs-%d" % n), str(n)], env)
            rows.append((n, ours, theirs))
    print("%7s %12s %12s %7s %12s %12s %7s %10s %10s" % (
        "tests", "save ours", "save .NET", "x", "load ours", "load .NET", "x",
        "peak ours", "peak .NET"))
    for n, ours, theirs in rows:
        print("%7d %10.0fms %10.0fms %6.1fx %10.0fms %10.0fms %6.1fx %8.0fMB %8.0fMB" % (
            n, ours["saveMs"], theirs["saveMs"], theirs["saveMs"] / ours["saveMs"],
            ours["loadMs"], theirs["loadMs"], theirs["loadMs"] / ours["loadMs"],
            ours["peakMemoryBytes"] / 2**20, theirs["peakMemoryBytes"] / 2**20))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
