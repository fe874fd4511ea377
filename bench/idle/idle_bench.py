#!/usr/bin/env python3
"""The idle benchmark: Velk (and an older build of it, --before) beside a bare Qt widget app,
each pinned to the same core, in a window (Xvfb) and headless, in one run.

For each build: idle on home, on settings and with a thread open, each for --seconds after
--settle seconds: frames per minute (the app's own count, asked with SIGUSR1), CPU-seconds per
minute (utime + stime of the process), wake-ups per second (context switches of all its
threads); the resident size idle on home; and the first frame of a later start (the median of
--starts starts, the bare app and the builds taking turns). The bare app is measured the same way: one window that paints once.

Usage: idle_bench.py --app PATH [--before PATH] --bare PATH --service PATH --config INI
                     --walker PATH [--core N] [--seconds S] [--settle S] [--starts N]
                     [--modes "window headless"] [--out FILE]
Prints one line per figure (NAME=VALUE) and, at the end, a table in Markdown.
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
from e2e_common import load_walker, stop, wait_until  # noqa: E402
from real_service_test import test_ini  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def switches(pid):
    """Context switches of each thread of the process, by thread id."""
    counts = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                counts[task] = sum(int(line.split()[1]) for line in f if line.startswith(
                    ("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except OSError:
            pass  # a thread that ended meanwhile
    return counts


def switches_between(before, after):
    """Switches from `before` to `after`: a thread that started meanwhile counts whole, one
    that ended counts what it had by `before` (its last switches are lost, a few at most)."""
    return sum(n - before.get(task, 0) for task, n in after.items())


def rss_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Process:
    """A pinned app or bare app, its output in a log file."""

    def __init__(self, command, log, env, core):
        self.log = log
        # The start as the app reads it: finer than the kernel's clock ticks of the process.
        env = dict(env, VELK_LAUNCHED_AT_MS="%.3f" % (
            time.clock_gettime(time.CLOCK_BOOTTIME) * 1000))
        self.proc = subprocess.Popen(["taskset", "-c", str(core)] + command,
                                     stdout=open(log, "w"), stderr=subprocess.STDOUT, env=env)

    def output(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return f.read()

    def frames(self):
        before = len(re.findall(r"frames painted: (\d+)", self.output()))
        self.proc.send_signal(signal.SIGUSR1)
        found = wait_until("the frame count", lambda: len(
            re.findall(r"frames painted: (\d+)", self.output())) > before, 10)
        del found
        return int(re.findall(r"frames painted: (\d+)", self.output())[-1])

    def first_frame_ms(self):
        m = wait_until("the first frame", lambda: re.search(
            r"first frame after ([\d.]+) ms", self.output()), 30)
        return float(m.group(1))

    def idle(self, seconds):
        """Frames a minute, CPU-s a minute and wake-ups a second over `seconds` of idle."""
        pid = self.proc.pid
        f0, c0, s0, t0 = self.frames(), cpu_seconds(pid), switches(pid), time.monotonic()
        time.sleep(seconds)
        # The frame count is asked last, so that its own wake-up falls outside the window.
        c1, s1, t1 = cpu_seconds(pid), switches(pid), time.monotonic()
        f1 = self.frames()
        span = t1 - t0
        # The first SIGUSR1's own switches fall inside the window; they are one or two.
        return {"frames": (f1 - f0) * 60 / span, "cpu": (c1 - c0) * 60 / span,
                "wakeups": switches_between(s0, s1) / span}

    def stop(self):
        stop(self.proc)


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="velk-idle-")
        self.results = {}
        self.service = None
        self.xvfb = None
        self.walker = load_walker(args.walker)

    def record(self, name, value):
        self.results[name] = value
        print("%s=%.4g" % (name, value), flush=True)

    def start_service(self):
        with open(self.args.config, encoding="utf-8") as f:
            text, settings = test_ini(f.read())
        self.ini = os.path.join(self.work, "velk.ini")
        with open(self.ini, "w", encoding="utf-8") as f:
            f.write(text)
        log = os.path.join(self.work, "service.log")
        port = int(re.match(r"http://[^:/]+:(\d+)/", settings["mainURL1"]).group(1))
        # The service runs on the other cores: only the app shares its core with the bare app.
        others = ",".join(str(c) for c in sorted(os.sched_getaffinity(0)) if c != self.args.core)
        self.service = subprocess.Popen(
            ["taskset", "-c", others, self.args.service, "--config", self.ini, "--data",
             os.path.join(self.work, "data"), "--demo"],
            stdout=subprocess.DEVNULL, stderr=open(log, "w"))
        wait_until("velk-service", lambda: "web service on port %d," % port in open(log).read(), 30)

    def start_xvfb(self):
        for display in range(140, 200):
            if os.path.exists("/tmp/.X11-unix/X%d" % display):
                continue
            self.xvfb = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "720x1280x24",
                                          "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            if wait_until("Xvfb", lambda: os.path.exists("/tmp/.X11-unix/X%d" % display) or
                          self.xvfb.poll() is not None, 10) and self.xvfb.poll() is None:
                return ":%d" % display
        raise RuntimeError("no display for Xvfb")

    def env(self, mode):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        if mode == "window":
            env["DISPLAY"] = self.display
        else:
            env.pop("DISPLAY", None)
        return env

    def app_command(self, app, name, mode):
        docs = os.path.join(self.work, name, "documents")
        temp = os.path.join(self.work, name, "temp")
        os.makedirs(docs, exist_ok=True)
        os.makedirs(temp, exist_ok=True)
        return ([app] + (["--headless"] if mode == "headless" else []) +
                ["--control", "0", "--print-startup-time", "--config", self.ini,
                 "--documents", docs, "--temp", temp])

    def measure_bare(self, mode):
        p = Process([self.args.bare] + (["--headless"] if mode == "headless" else []),
                    os.path.join(self.work, "bare-%s.log" % mode), self.env(mode),
                    self.args.core)
        time.sleep(self.args.settle)
        for key, value in p.idle(self.args.seconds).items():
            self.record("%s_bare_idle_%s" % (mode, key), value)
        self.record("%s_bare_rss" % mode, rss_mb(p.proc.pid))
        p.stop()

    def first_frames(self, mode, builds):
        """Later starts, the bare app and each build in turn, round after round, so that a
        change of load meets them alike; the median of each."""
        starts = {name: [] for name in ["bare"] + [b for b, _ in builds]}
        for i in range(self.args.starts):
            for name in starts:
                if name == "bare":
                    command = [self.args.bare, "--print-startup-time"] + (
                        ["--headless"] if mode == "headless" else [])
                else:
                    app = dict(builds)[name]
                    command = self.app_command(app, "%s-%s" % (name, mode), mode)
                s = Process(command, os.path.join(self.work, "%s-%s-start-%d.log" % (
                    name, mode, i)), self.env(mode), self.args.core)
                starts[name].append(s.first_frame_ms())
                s.stop()
        for name, values in starts.items():
            self.record("%s_%s_first_frame" % (mode, name), statistics.median(values))

    def tap(self, c, ident, limit=15):
        last = {}

        def tapped():
            last["reply"] = c.request(op="tap", id=ident)
            if c.alert():  # a notice of the demo (an invitation, a new message): dismissed
                c.request(op="press", button=0)
            return last["reply"].get("ok")
        try:
            wait_until("a tap on " + ident, tapped, limit)
        except Exception:
            raise RuntimeError("no tap on %s: %s" % (ident, last.get("reply")))

    def port_of(self, process):
        found = wait_until("the control port", lambda: re.search(
            r"control listening on 127\.0\.0\.1:(\d+)\n", process.output()), 30)
        return int(found.group(1))

    def tap_to(self, c, ident, scene, limit=20):
        """Taps until the app shows `scene` (a screen may ignore taps while it comes in)."""
        deadline = time.monotonic() + limit
        while c.scene() != scene:
            if time.monotonic() > deadline:
                raise RuntimeError("tapping %s did not lead to %s" % (ident, scene))
            self.tap(c, ident)
            wait_until(scene, lambda: c.scene() == scene or time.sleep(0.5) or True, 2)

    def measure_app(self, build, app, mode):
        name = "%s-%s" % (build, mode)
        # The first start is walked (it takes screenshots); the figures are those of a later
        # start, which goes to home by itself, as a member's does.
        first = Process(self.app_command(app, name, mode),
                        os.path.join(self.work, name + "-first.log"), self.env(mode),
                        self.args.core)
        try:
            if not self.walker.walk(self.port_of(first), os.path.join(self.work, name + "-shots"),
                                    log=lambda *a: None):
                raise RuntimeError("%s did not reach home" % name)
        finally:
            first.stop()
        p = Process(self.app_command(app, name, mode), os.path.join(self.work, name + ".log"),
                    self.env(mode), self.args.core)
        try:
            c = self.walker.Control(self.port_of(p))
            wait_until("home", lambda: c.scene() == "home", 30)
            # A stored conversation with the first member on home, to open as a thread.
            member = wait_until("a card on home", lambda: next(
                (o["id"].split(".")[2] for o in c.tree()
                 if re.match(r"^home\.card\.[^.]+\.profile$", str(o.get("id", "")))), None), 30)
            messages = os.path.join(self.work, name, "documents", "messages")
            os.makedirs(messages, exist_ok=True)
            with open(os.path.join(messages, member + ".chat.velk"), "w") as f:
                f.write("[]")
            time.sleep(self.args.settle)
            for key, value in p.idle(self.args.seconds).items():
                self.record("%s_%s_home_%s" % (mode, build, key), value)
            self.record("%s_%s_rss" % (mode, build), rss_mb(p.proc.pid))

            deadline = time.monotonic() + 30
            while c.scene() != "settings":
                # The service's announcement keeps the menu shut until it is tapped away.
                if any(o.get("id") == "home.announcement" for o in c.tree()):
                    c.request(op="tap", id="home.announcement")
                if time.monotonic() > deadline:
                    raise RuntimeError("the menu did not open settings: %s %s" % (
                        c.request(op="tap", id="home.menu.entry3"), c.alert()))
                # The menu slides in; a tap before home is ready opens nothing.
                if not c.request(op="tap", id="home.menu.entry3").get("ok"):
                    c.request(op="tap", id="home.menu")
                time.sleep(1)
            time.sleep(self.args.settle)
            for key, value in p.idle(self.args.seconds).items():
                self.record("%s_%s_settings_%s" % (mode, build, key), value)
            self.tap_to(c, "settings.back", "home")
            self.tap_to(c, "home.newmessages", "messages")
            self.tap(c, "messages.listButton")
            self.tap(c, "messages.row." + member)

            def thread_shown():
                return any(o.get("id") == "messages.send" for o in c.tree())
            wait_until("the thread", thread_shown, 15)
            time.sleep(self.args.settle)
            for key, value in p.idle(self.args.seconds).items():
                self.record("%s_%s_thread_%s" % (mode, build, key), value)
            c.close()
        finally:
            p.stop()
    def run(self):
        self.start_service()
        modes = self.args.modes.split()
        if "window" in modes:
            self.display = self.start_xvfb()
        builds = [("after", self.args.app)]
        if self.args.before:
            builds.insert(0, ("before", self.args.before))
        for mode in modes:
            self.measure_bare(mode)
            for build, app in builds:
                self.measure_app(build, app, mode)
            self.first_frames(mode, builds)
        self.table(modes, [b for b, _ in builds])

    def table(self, modes, builds):
        r = self.results
        rows = ["| Figure | bare Qt | " + " | ".join(builds) + " | target |",
                "|---|---|" + "---|" * len(builds) + "---|"]
        goals = {"frames": "0", "cpu": "<= 0.05", "wakeups": "<= 10"}
        units = {"frames": "frames/min", "cpu": "CPU-s/min", "wakeups": "wake-ups/s"}
        for mode in modes:
            for screen in ("home", "settings", "thread"):
                for key in ("frames", "cpu", "wakeups"):
                    cells = ["%.3g" % r.get("%s_%s_%s_%s" % (mode, b, screen, key), float("nan"))
                             for b in builds]
                    rows.append("| %s, idle %s: %s | %.3g | %s | %s |" % (
                        mode, screen, units[key], r["%s_bare_idle_%s" % (mode, key)],
                        " | ".join(cells), goals[key]))
            for key, label, goal in (("first_frame", "first frame, ms", "<= 1.2x"),
                                     ("rss", "RSS idle on home, MB", "<= 1.5x")):
                bare = r["%s_bare_%s" % (mode, key)]
                cells = []
                for b in builds:
                    v = r.get("%s_%s_%s" % (mode, b, key), float("nan"))
                    cells.append("%.3g (%.2fx)" % (v, v / bare if bare else float("nan")))
                rows.append("| %s, %s | %.3g | %s | %s |" % (mode, label, bare, " | ".join(cells),
                                                             goal))
        text = "\n".join(rows)
        print(text)
        if self.args.out:
            with open(self.args.out, "w") as f:
                f.write(text + "\n")

    def close(self):
        stop(self.service)
        stop(self.xvfb)
        if not self.args.keep:
            shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--before")
    parser.add_argument("--bare", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--walker", required=True)
    parser.add_argument("--core", type=int, default=max(os.sched_getaffinity(0)))
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--settle", type=float, default=5)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--modes", default="window headless")
    parser.add_argument("--out")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    bench = Bench(args)
    try:
        bench.run()
    finally:
        bench.close()


if __name__ == "__main__":
    main()
