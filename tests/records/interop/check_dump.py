#!/usr/bin/env python3
"""Writes a store with the fixture, dumps it back through BinaryFormatter and checks the JSON.

usage: check_dump.py MONO EXE WORKDIR VARIANT [GOLDEN_DUMP_JSON]
       check_dump.py MONO EXE --read DIR GOLDEN_DUMP_JSON   (dump committed files, compare)
       check_dump.py MONO EXE --read-as-loaded DIR GOLDEN_EXPORT_JSON   (as the start-up loads)
"""
import json
import os
import subprocess
import sys

TOP = ["basicParamsData", "progress", "basicCodes"]
PROGRESS = ["currentUser", "users", "completedTests", "assignedGadgets",
            "currentTest", "gadgetDict", "uidToManufact"]
CODES = ["version", "delivery", "shortCodes", "longCodes", "temperatures"]


def fail(msg):
    print("check_dump: " + msg, file=sys.stderr)
    sys.exit(1)


def main(argv):
    if len(argv) < 5:
        fail(__doc__)
    mono, exe = argv[1], argv[2]
    env = dict(os.environ, TZ="UTC")  # keeps the fixture's local date-times stable
    dump = ["dump"]
    if argv[3] in ("--read", "--read-as-loaded"):
        store, golden = argv[4], argv[5]
        if argv[3] == "--read-as-loaded":
            dump.append("--as-loaded")
    else:
        store, variant = argv[3], argv[4]
        golden = argv[5] if len(argv) > 5 else None
        subprocess.run([mono, exe, "write", store, variant], check=True, env=env)
    out = subprocess.run([mono, exe] + dump[:1] + [store] + dump[1:], check=True, env=env,
                         stdout=subprocess.PIPE).stdout.decode("utf-8")
    doc = json.loads(out, object_pairs_hook=lambda pairs: pairs)
    if [k for k, _ in doc] != TOP:
        fail("top-level members %r" % [k for k, _ in doc])
    members = dict(doc)
    if [k for k, _ in members["progress"]] != PROGRESS:
        fail("progress members %r" % [k for k, _ in members["progress"]])
    if [k for k, _ in members["basicCodes"]] != CODES:
        fail("basicCodes members %r" % [k for k, _ in members["basicCodes"]])
    if golden is not None:
        with open(golden, encoding="utf-8") as f:
            if f.read() != out:
                fail("dump differs from " + golden)
    print("check_dump: ok")


if __name__ == "__main__":
    main(sys.argv)
