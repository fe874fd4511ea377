#!/usr/bin/env python3
"""measured.py SERVER_PIDS -- COMMAND...: runs COMMAND (a load generator), passes its output on
and adds one line "CPU gen=<s> server=<s> wall=<s>": the CPU seconds the generator used (from
its rusage) and those the server processes (comma-separated pids, their threads and child
processes) used meanwhile, so that the bench can tell which side was saturated."""
import os
import subprocess
import sys
import time


def ticks(pid):
    """utime + stime of a process and of its direct children, in seconds."""
    total = 0
    pids = [pid]
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            pids += [int(p) for p in f.read().split()]
    except OSError:
        pass
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    return total / os.sysconf("SC_CLK_TCK")


def main():
    split = sys.argv.index("--")
    servers = [int(p) for p in sys.argv[1].split(",") if p] if split > 1 else []
    before = sum(ticks(p) for p in servers)
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[split + 1:])
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    server = sum(ticks(p) for p in servers) - before
    sys.stdout.flush()
    print(f"CPU gen={usage.ru_utime + usage.ru_stime:.2f} server={server:.2f} wall={wall:.2f}",
          flush=True)
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
