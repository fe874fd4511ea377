#!/usr/bin/env python3
"""The browser app beside the Qt app, in one run: velk-service with its demo data serves the
built page (and the Qt app) on one core; headless chromium with the phone profile, and the Qt
app headless, take turns on the other cores given.

Figures, for the browser:
- bytes transferred before the first screen shows (compressed, as sent; assets included): from
  the navigation to the first frame after which every picture the screen asked for is drawn,
  a first visit (no HTTP cache, no service worker);
- time to the first frame and to that first full screen, a later start (documents stored),
  first visit and repeat visit (HTTP cache and service worker), medians of STARTS;
- home with its 40 cards scrolled by touch gestures down the whole list and back: the time of each frame (the app's paint
  call: the stage and its drawing), median, 95th percentile and longest, and frames painted;
- idle home for SECONDS: frames, and the CPU of all of chromium's processes, per minute;
- the tab's memory: the renderer's resident size, the WebAssembly memory and the JS heap.
For the Qt app (headless, offscreen): its first frame in later starts (the same medians), its
CPU per minute idle on home and its resident size there.

Usage: web_bench.py --page DIR --app QT_APP --service PATH --config INI --walker PATH
                    [--service-core N] [--cores LIST] [--starts 5] [--seconds 30] [--out FILE]
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
sys.path.insert(0, os.path.join(root, "tests", "web"))
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
sys.path.insert(0, os.path.join(root, "bench", "idle"))
import cdp  # noqa: E402
from bridge import ControlBridge  # noqa: E402
from e2e_common import load_walker, stop, wait_until  # noqa: E402
from idle_bench import Process, cpu_seconds, rss_mb  # noqa: E402
from real_service_test import test_ini  # noqa: E402

# Noted on every new document: the first frame, and the first frame after which every picture
# asked for so far is drawn (the screen as the member sees it).
FIRST_SCREEN = """(function () {
  function tick() {
    var p = window.VelkPage;
    if (p && p.canvas && p.canvas.frames > 0) {
      if (!window.__velkFirstFrame) window.__velkFirstFrame = performance.now();
      var drawn = !p.canvas.pending;
      p.canvas.images.forEach(function (e) { if (!e.ready && !e.failed) drawn = false; });
      if (drawn && p.canvas.images.size > 0) { window.__velkScreen = performance.now(); return; }
    }
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
})();"""

# The time of each paint call while scrolling.
PAINT_TIMES = """(function () {
  var paint = Module._velk_web_paint;
  window.__velkPaints = [];
  Module._velk_web_paint = function () {
    var t = performance.now();
    var r = paint.apply(this, arguments);
    window.__velkPaints.push(performance.now() - t);
    return r;
  };
  return true;
})()"""


# CSS pixels per scroll gesture: less than a card (1,025 stage units, about 390 CSS pixels in the
# phone profile's letterboxed canvas).
SCROLL_STEP = 300

# Notes why each frame of an idle screen was asked for: the time and the JavaScript stack of
# every request, and the time of every paint.
FRAME_TRACE = """(function () {
  var c = window.VelkPage.canvas, request = c.requestFrame, end = c.end;
  Error.stackTraceLimit = 40;
  window.__velkFrameTrace = [];
  c.requestFrame = function () {
    window.__velkFrameTrace.push({ t: performance.now(), pending: c.pending,
                                   stack: new Error().stack });
    return request.apply(this, arguments);
  };
  c.end = function () {
    window.__velkFrameTrace.push({ t: performance.now(), paint: true });
    return end.apply(this, arguments);
  };
  return true;
})()"""


class CountingBrowser(cdp.Browser):
    """Keeps every finished transfer, which the base class would drop with older events."""

    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        self.transfers = []

    def call(self, method, **params):
        result = super().call(method, **params)
        for e in self.events:
            if e.get("method") in ("Network.loadingFinished", "Network.requestWillBeSent") \
                    and not e.get("_seen"):
                e["_seen"] = True
                self.transfers.append(e)
        return result


def descendants(pid):
    """Pids of `pid` and every process below it."""
    children = {}
    for d in os.listdir("/proc"):
        if d.isdigit():
            try:
                with open("/proc/%s/stat" % d) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(d))
            except (OSError, ValueError, IndexError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def cpu_of(pids):
    total = 0.0
    for p in pids:
        try:
            total += cpu_seconds(p)
        except (OSError, ValueError):
            pass
    return total


def renderer_pid(pid):
    for p in descendants(pid):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as f:
                if b"--type=renderer" in f.read():
                    return p
        except OSError:
            pass
    return None


class Bench:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="velk-web-bench-")
        self.results = {}
        self.walker = load_walker(args.walker)
        self.service = None

    def record(self, name, value):
        self.results[name] = value
        print("%s=%.4g" % (name, value), flush=True)

    def start_service(self):
        with open(self.args.config, encoding="utf-8") as f:
            source = f.read() + "\n[server]\nwebApp=%s\n" % os.path.abspath(self.args.page)
        text, settings = test_ini(source)
        self.ini = os.path.join(self.work, "velk.ini")
        with open(self.ini, "w", encoding="utf-8") as f:
            f.write(text)
        log = os.path.join(self.work, "service.log")
        port = int(re.match(r"http://[^:/]+:(\d+)/", settings["mainURL1"]).group(1))
        self.service = subprocess.Popen(
            ["taskset", "-c", str(self.args.service_core), self.args.service, "--config",
             self.ini, "--data", os.path.join(self.work, "data"), "--demo"],
            stdout=subprocess.DEVNULL, stderr=open(log, "w"))
        wait_until("velk-service", lambda: "web service on port %d," % port in open(log).read(), 30)
        self.url = "http://127.0.0.1:%d/app/" % port

    # --- the browser ---------------------------------------------------------------------------
    def browser(self, name):
        b = CountingBrowser(os.path.join(self.work, name + "-chromium.log"))
        b.phone()
        b.call("Network.enable")
        b.call("Page.enable")
        b.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_SCREEN)
        return b

    def load(self, b, first_visit):
        """Navigates to the app; returns (ms to the first frame, ms to the full first screen,
        bytes received up to that screen)."""
        b.call("Network.setCacheDisabled", cacheDisabled=first_visit)
        b.call("Network.setBypassServiceWorker", bypass=first_visit)
        b.call("Page.navigate", url="about:blank")
        time.sleep(0.3)
        b.transfers.clear()
        b.call("Page.navigate", url=self.url)
        shown = wait_until("the first screen", lambda: b.evaluate("window.__velkScreen || 0"), 60)
        first = b.evaluate("window.__velkFirstFrame")
        start = next(e["params"]["timestamp"] for e in b.transfers
                     if e["method"] == "Network.requestWillBeSent"
                     and e["params"].get("type") == "Document")
        until = start + shown / 1000.0
        sent = sum(e["params"]["encodedDataLength"] for e in b.transfers
                   if e["method"] == "Network.loadingFinished"
                   and e["params"]["timestamp"] <= until)
        return first, shown, sent

    def measure_browser(self):
        b = self.browser("phone")
        try:
            # A first start to home, so that the later starts go to home by themselves.
            b.call("Page.navigate", url=self.url)
            wait_until("the app", lambda: b.evaluate("!!window.velkControl"), 60)
            bridge = ControlBridge(b)
            self.walker.walk(bridge.port, os.path.join(self.work, "walk"), log=lambda *a: None)
            time.sleep(1.5)  # the stored documents reach IndexedDB
            bridge.close()
            for visit, cold in (("first_visit", True), ("repeat_visit", False)):
                firsts, screens, sizes = [], [], []
                for _ in range(self.args.starts):
                    f, s, n = self.load(b, cold)
                    firsts.append(f)
                    screens.append(s)
                    sizes.append(n)
                self.record("web_%s_first_frame_ms" % visit, statistics.median(firsts))
                self.record("web_%s_screen_ms" % visit, statistics.median(screens))
                self.record("web_%s_bytes" % visit, statistics.median(sizes))
            # Home with its cards: the last load goes on to home by itself.
            bridge = ControlBridge(b)
            c = self.walker.Control(bridge.port, timeout=30)
            wait_until("home", lambda: c.scene() == "home", 60)
            count = lambda: len({m.group(1) for m in (re.match(  # noqa: E731
                r"^home\.card\.([^.]+)\.", str(o.get("id", ""))) for o in c.tree()) if m})
            wait_until("the cards", lambda: count() > 0, 30)
            if any(o.get("id") == "home.announcement" for o in c.tree()):
                c.request(op="tap", id="home.announcement")
            time.sleep(3)
            self.idle_browser(b, "home")
            b.evaluate(PAINT_TIMES)
            frames0 = b.evaluate("velkFrames()")
            t0 = time.monotonic()
            cards = lambda: {m.group(1) for m in (re.match(  # noqa: E731
                r"^home\.card\.([^.]+)\.", str(o.get("id", ""))) for o in c.tree()) if m}
            # Down the whole list in gestures shorter than a card, so that every card that comes
            # into view is listed by the control interface (it lists only what is shown) after
            # one of them, until a few gestures bring no new card (the end of the list); then
            # back up as far.
            seen, quiet, gestures = cards(), 0, 0
            while quiet < 3 and gestures < 200:
                b.call("Input.synthesizeScrollGesture", x=200, y=600, yDistance=-SCROLL_STEP,
                       speed=2500, gestureSourceType="touch", repeatCount=1)
                gestures += 1
                now = cards()
                quiet = 0 if now - seen else quiet + 1
                seen |= now
            for _ in range(gestures):
                b.call("Input.synthesizeScrollGesture", x=200, y=600, yDistance=SCROLL_STEP,
                       speed=2500, gestureSourceType="touch", repeatCount=1)
            span = time.monotonic() - t0
            self.record("web_home_cards", len(seen))
            times = sorted(b.evaluate("window.__velkPaints"))
            self.record("web_scroll_frames_per_s", (b.evaluate("velkFrames()") - frames0) / span)
            self.record("web_scroll_frame_median_ms", statistics.median(times))
            self.record("web_scroll_frame_p95_ms", times[int(0.95 * (len(times) - 1))])
            self.record("web_scroll_frame_max_ms", times[-1])
            time.sleep(2)
            renderer = renderer_pid(b.proc.pid)
            self.record("web_tab_rss_mb", rss_mb(renderer) if renderer else float("nan"))
            self.record("web_wasm_mb", b.evaluate("HEAPU8.length") / 1048576.0)
            self.record("web_js_heap_mb", b.evaluate(
                "performance.memory ? performance.memory.usedJSHeapSize : 0") / 1048576.0)
            c.close()
            bridge.close()
        finally:
            b.close()

    def idle_browser(self, b, screen):
        pids, tab = descendants(b.proc.pid), [renderer_pid(b.proc.pid)]
        if self.args.trace_frames:
            b.evaluate(FRAME_TRACE)
        f0, c0, r0, t0 = b.evaluate("velkFrames()"), cpu_of(pids), cpu_of(tab), time.monotonic()
        time.sleep(self.args.seconds)
        c1, r1, t1 = cpu_of(pids), cpu_of(tab), time.monotonic()
        f1 = b.evaluate("velkFrames()")
        span = t1 - t0
        self.record("web_idle_%s_frames_per_min" % screen, (f1 - f0) * 60 / span)
        self.record("web_idle_%s_cpu_s_per_min" % screen, (c1 - c0) * 60 / span)
        self.record("web_idle_%s_tab_cpu_s_per_min" % screen, (r1 - r0) * 60 / span)
        if self.args.trace_frames:
            trace = json.loads(b.evaluate("JSON.stringify(window.__velkFrameTrace)"))
            for e in trace:
                if e.get("paint"):
                    print("idle %s: frame painted at %.0f ms" % (screen, e["t"]), flush=True)
                else:
                    print("idle %s: frame asked for at %.0f ms%s\n%s" % (
                        screen, e["t"], " (one already due)" if e["pending"] else "",
                        e["stack"]), flush=True)

    # --- the Qt app ----------------------------------------------------------------------------
    def qt_command(self):
        docs, temp = os.path.join(self.work, "qt", "documents"), os.path.join(self.work, "qt", "t")
        os.makedirs(docs, exist_ok=True)
        os.makedirs(temp, exist_ok=True)
        return [self.args.app, "--headless", "--control", "0", "--print-startup-time",
                "--config", self.ini, "--documents", docs, "--temp", temp]

    def measure_qt(self):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        core = self.args.cores
        first = Process(self.qt_command(), os.path.join(self.work, "qt-first.log"), env, core)
        try:
            port = int(wait_until("the control port", lambda: re.search(
                r"control listening on 127\.0\.0\.1:(\d+)\n", first.output()), 30).group(1))
            self.walker.walk(port, os.path.join(self.work, "qt-walk"), log=lambda *a: None)
        finally:
            first.stop()
        starts = []
        for i in range(self.args.starts):
            p = Process(self.qt_command(), os.path.join(self.work, "qt-%d.log" % i), env, core)
            starts.append(p.first_frame_ms())
            p.stop()
        self.record("qt_first_frame_ms", statistics.median(starts))
        p = Process(self.qt_command(), os.path.join(self.work, "qt-idle.log"), env, core)
        try:
            port = int(wait_until("the control port", lambda: re.search(
                r"control listening on 127\.0\.0\.1:(\d+)\n", p.output()), 30).group(1))
            c = self.walker.Control(port)
            wait_until("home", lambda: c.scene() == "home", 30)
            if any(o.get("id") == "home.announcement" for o in c.tree()):
                c.request(op="tap", id="home.announcement")
            time.sleep(3)
            c0, t0 = cpu_seconds(p.proc.pid), time.monotonic()
            time.sleep(self.args.seconds)
            self.record("qt_idle_home_cpu_s_per_min",
                        (cpu_seconds(p.proc.pid) - c0) * 60 / (time.monotonic() - t0))
            self.record("qt_rss_mb", rss_mb(p.proc.pid))
            c.close()
        finally:
            p.stop()

    def table(self):
        r = self.results
        nan = float("nan")
        g = lambda k: r.get(k, nan)  # noqa: E731
        rows = [
            "| Figure | browser | Qt app | target |", "|---|---|---|---|",
            "| bytes before the first screen, first visit (compressed) | %.2f MB | - | <= 3 MB |"
            % (g("web_first_visit_bytes") / 1e6),
            "| bytes before the first screen, repeat visit | %.3f MB | - | - |"
            % (g("web_repeat_visit_bytes") / 1e6),
            "| first frame, later start, first visit | %.0f ms | %.0f ms | - |"
            % (g("web_first_visit_first_frame_ms"), g("qt_first_frame_ms")),
            "| first frame, later start, repeat visit | %.0f ms | %.0f ms | - |"
            % (g("web_repeat_visit_first_frame_ms"), g("qt_first_frame_ms")),
            "| first screen with its pictures, first / repeat visit | %.0f / %.0f ms | - | - |"
            % (g("web_first_visit_screen_ms"), g("web_repeat_visit_screen_ms")),
            "| home, %d cards, scrolling: frame median / p95 / longest | %.1f / %.1f / %.1f ms"
            " | - | <= 16 ms |" % (g("web_home_cards"), g("web_scroll_frame_median_ms"),
                                   g("web_scroll_frame_p95_ms"), g("web_scroll_frame_max_ms")),
            "| home, scrolling: frames painted a second | %.0f | - | - |"
            % g("web_scroll_frames_per_s"),
            "| idle home: frames/min | %.0f | - | 0 |" % g("web_idle_home_frames_per_min"),
            "| idle home: CPU-s/min, the tab (the app) | %.3f | %.3f | near 0 |"
            % (g("web_idle_home_tab_cpu_s_per_min"), g("qt_idle_home_cpu_s_per_min")),
            "| idle home: CPU-s/min, all of chromium's processes | %.3f | - | - |"
            % g("web_idle_home_cpu_s_per_min"),
            "| memory: tab's renderer RSS / app RSS on home | %.0f MB | %.0f MB | - |"
            % (g("web_tab_rss_mb"), g("qt_rss_mb")),
            "| memory: WebAssembly / JS heap | %.1f / %.1f MB | - | - |"
            % (g("web_wasm_mb"), g("web_js_heap_mb")),
        ]
        text = "\n".join(rows)
        print(text)
        if self.args.out:
            with open(self.args.out, "w") as f:
                f.write(text + "\n")

    def run(self):
        self.start_service()
        self.measure_browser()
        if self.args.app and os.path.exists(self.args.app):
            self.measure_qt()
        self.table()

    def close(self):
        stop(self.service)
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--app", default="")
    parser.add_argument("--service", required=True)
    parser.add_argument("--config", required=True)
    parser.add_argument("--walker", required=True)
    parser.add_argument("--service-core", type=int, default=min(os.sched_getaffinity(0)))
    parser.add_argument("--cores", default="",
                        help="cores of chromium and the Qt app (default: all but the service's)")
    parser.add_argument("--starts", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--out")
    parser.add_argument("--trace-frames", action="store_true",
                        help="print why each frame of the idle home was asked for")
    args = parser.parse_args()
    if not args.cores:
        args.cores = ",".join(str(c) for c in sorted(os.sched_getaffinity(0))
                              if c != args.service_core)
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print("web bench: no browser app at %s (./velk build web)" % args.page, file=sys.stderr)
        return 1
    # chromium and its children run on the cores given; the service has its own.
    os.sched_setaffinity(0, [int(c) for c in args.cores.split(",")])
    bench = Bench(args)
    try:
        bench.run()
    finally:
        bench.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
