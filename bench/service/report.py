#!/usr/bin/env python3
"""report.py RESULTS LOAD CORES ONE ALL GEN: the table of tools/bench.sh, from its key=value
results file: each figure, its target and whether it is met, plus the layout and the load
average so that figures of a busy machine are read as such."""
import statistics
import sys
from collections import defaultdict

values = defaultdict(list)
for line in open(sys.argv[1]):
    key, _, value = line.strip().partition("=")
    if value:
        values[key].append(value)
load, cores, one, all_, gen = sys.argv[2:7]


def med(key):
    v = [float(x) for x in values.get(key, []) if x not in ("", "-")]
    return statistics.median(v) if v else None


rows = []


def row(figure, value, target, ok):
    status = "-" if ok is None else ("ok" if ok else "SHORT")
    rows.append((figure, value, target, status))


def fmt(x, unit=""):
    return "-" if x is None else (f"{x:.0f}{unit}" if x >= 100 else f"{x:.2f}{unit}")


servers = [s for s in ("velk", "before") if f"poll_one_{s}_rate" in values]
for layout, label in (("one", "1 core"), ("all", f"all server cores ({all_})")):
    ngx = med(f"poll_{layout}_nginx_rate")
    ngx_cpu = med(f"poll_{layout}_nginx_srvcpu")
    for s in servers:
        rate, cpu = med(f"poll_{layout}_{s}_rate"), med(f"poll_{layout}_{s}_srvcpu")
        ratio = rate / ngx if rate and ngx else None
        per_cpu = (rate / cpu) / (ngx / ngx_cpu) if rate and cpu and ngx and ngx_cpu else None
        target = ">= 0.80x" if layout == "one" else "-"
        row(f"unread poll {s} vs nginx, {label}: {fmt(rate)} vs {fmt(ngx)} req/s",
            fmt(ratio, "x"), target, None if layout != "one" or ratio is None else ratio >= 0.8)
        row(f"  same per second of server CPU", fmt(per_cpu, "x"), target,
            None if layout != "one" or per_cpu is None else per_cpu >= 0.8)
    for s in servers + ["nginx"]:
        gen_cpu = med(f"poll_{layout}_{s}_gencpu")
        # The generator's CPU seconds per second per generator core: near 1 means saturated.
        if gen_cpu is not None:
            share = gen_cpu / (med("duration") * med("gen_cores"))
            if share > 0.9:
                row(f"  GENERATOR SATURATED while measuring {s} ({label})", fmt(share), "< 0.90", False)

fixed = med("open_rate")
ngx_p99 = med("open_nginx_p99")
for s in servers:
    p99 = med(f"open_{s}_p99")
    behind = med(f"open_{s}_behind")
    # Latencies of refused requests say nothing about the poll: such a figure never passes.
    errors = med(f"open_{s}_errors")
    ok = (p99 is not None and ngx_p99 is not None and p99 <= 2 * max(ngx_p99, 0.05)
          and not errors)
    row(f"open loop at {fmt(fixed)} req/s (60% of nginx, 1 core): p99 {s} vs nginx {fmt(ngx_p99, ' ms')}"
        + (f", {int(behind)} left due" if behind else "")
        + (f", {int(errors)} errors" if errors else ""), fmt(p99, " ms"), "<= 2x nginx", ok)
nginx_errors = med("open_nginx_errors")
if nginx_errors:
    row(f"  open loop: nginx answered {int(nginx_errors)} requests with errors", "-", "0", False)

for key in sorted(k for k in values if k.startswith("list_") and k.endswith("_p95_ms")):
    _, store, size, where, s, _, _ = key.split("_")
    p95, p99 = med(key), med(key.replace("p95", "p99"))
    errors = med(key.replace("p95_ms", "errors"))
    rate = med(key.replace("p95_ms", "rate"))
    # filtered: the home screen's options and a search filter, caller inside; selective: a
    # filter that admits about one member in a thousand, whose cost is stated, not bounded.
    target = {"outside": "< 20 ms", "filtered": "< 20 ms", "inside": "< 2 ms"}.get(where)
    label = {"filtered": "inside, options and a filter",
             "selective": "inside, a very selective filter"}.get(where, where)
    extra = f", p99 {fmt(p99, ' ms')}" + (f", {int(errors)} errors" if errors else "")
    if not rate:  # nothing answered within the run: every request timed out
        p95, extra = None, ", no reply within the run"
    ok = None if target is None else (
        False if p95 is None or errors else p95 < float(target.split()[1]))
    row(f"member list {store} {int(size):,} members, caller {label}, {s}{extra}",
        fmt(p95, " ms"), f"p95 {target}" if target else "-", ok)

for key in sorted(k for k in values if k.startswith("codec_")):
    row(key[6:], values[key][0], "-", None)

for key, figure, target in (
        ("draw_Build40CardsAndPaint", "home: 40 cards built and painted", 16),
        ("draw_Build40Cards", "  of which building the cards", None),
        ("draw_Paint40Cards", "home: the 40 cards painted again (a scroll frame)", None),
        ("draw_OpenProfilePageAndPaint", "home: a profile page opened and painted", 16)):
    v = med(key)
    if v is not None:
        row(figure, fmt(v, " ms"), "-" if target is None else f"< {target} ms",
            None if target is None else v < target)
for what, key, unit in (("time", "draw_OpenThread_{}", " ms"),
                        ("peak resident size", "thread_peak_rss_kb_{}", " kB"),
                        ("heap at its peak", "thread_heap_peak_{}", " B"),
                        ("heap the open thread keeps", "thread_heap_held_{}", " B")):
    small, large = med(key.format(50)), med(key.format(10000))
    if small and large:
        gated = what in ("time", "peak resident size")
        row(f"thread opened, 10,000 rows vs 50, {what}: {fmt(large, unit)} vs {fmt(small, unit)}",
            fmt(large / small, "x"), "<= 1.20x" if gated else "-",
            (large / small <= 1.2) if gated else None)

# Hostile and large replies (bench_freeze): the longest the event loop was held, and the peak
# resident size, per case; a case stopped by its time limit held the loop longer than that.
for key in sorted(k for k in values if k.startswith("freeze_") and k.endswith("_longest_ms")):
    case = key[len("freeze_"):-len("_longest_ms")]
    raw = values[key][-1]
    try:
        ms = float(raw)
    except ValueError:
        ms = None
    row(f"{case}: longest event-loop turn", fmt(ms, " ms") if ms is not None else raw,
        "< 500 ms", ms is not None and ms < 500)
    rss = med(f"freeze_{case}_peak_rss_mb")
    if rss is not None:
        row(f"{case}: peak resident size", fmt(rss, " MB"), "< 300 MB", rss < 300)

width = max(len(r[0]) for r in rows) if rows else 20
print(f"\nvelk bench: {cores} cores, servers on {one} and {all_}, generator on {gen}, "
      f"load average {load} at the end")
print(f"{'figure'.ljust(width)}  {'value':>10}  {'target':>13}  status")
for figure, value, target, status in rows:
    print(f"{figure.ljust(width)}  {value:>10}  {target:>13}  {status}")
short = [r for r in rows if r[3] == "SHORT"]
print(f"\n{len(short)} figure(s) short of target" if short else "\nall targets met")
