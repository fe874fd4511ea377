#!/usr/bin/env python3
"""A settings file with a seal that is not eleven characters: the app refuses to start, says
which seal is wrong on standard error and sends nothing."""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--config", required=True)
    args = parser.parse_args()

    with open(args.config, encoding="utf-8") as f:
        shipped = f.read()
    # One seal a character short, one removed.
    broken = re.sub(r"^sealLogin=(\S+)\S$", r"sealLogin=\1", shipped, flags=re.M)
    broken = re.sub(r"^sealUpdateMsg=.*\n", "", broken, flags=re.M)
    if broken.count("\n") != shipped.count("\n") - 1 or "sealLogin" not in broken:
        print("FAIL: could not derive a broken settings file", file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="velk-seal-") as work:
        config = os.path.join(work, "velk.ini")
        with open(config, "w", encoding="utf-8") as f:
            f.write(broken)
        run = subprocess.run(
            [args.app, "--headless", "--config", config,
             "--documents", os.path.join(work, "docs"), "--temp", os.path.join(work, "tmp")],
            capture_output=True, text=True, timeout=60)
    expected = ["seal sealLogin in [seals] must be 11 characters, found 10",
                "seal sealUpdateMsg in [seals] must be 11 characters, it is missing"]
    problems = []
    if run.returncode != 2:
        problems.append("exit status %r, expected 2" % run.returncode)
    for line in expected:
        if line not in run.stderr:
            problems.append("standard error lacks %r" % line)
    if problems:
        print("FAIL: " + "; ".join(problems) + "\nstderr:\n" + run.stderr, file=sys.stderr)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
