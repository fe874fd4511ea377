"""What the browser tests share: the paths to the end-to-end helpers, the app's page started in
headless chromium with a phone's profile, and a test script's start (its arguments, the skips
when no page is built or no chromium is installed, and the logs shown on a failure).

Importing it puts tests/e2e on the module path, so a test imports this module first.
"""
import argparse
import json
import os
import re
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "e2e"))
import cdp  # noqa: E402
from e2e_common import wait_until  # noqa: E402


def page_scene(browser):
    """The app's current screen name, or None while the page has not started the app."""
    try:
        reply = json.loads(browser.evaluate(
            "window.velkControl ? velkControl('{\"op\":\"scene\"}') : '{\"ok\":false}'",
            timeout_ms=5000))
    except cdp.CdpError:
        return None
    return reply.get("ok") and reply.get("scene")


def open_app(log_path, url, flags=()):
    """A phone-profile chromium (its log at log_path, more command-line flags in flags) on the
    app's page at url, once the page has started the app. The caller closes it."""
    browser = cdp.Browser(log_path, list(flags)) if flags else cdp.Browser(log_path)
    try:
        browser.phone()
        browser.open(url)
        wait_until("the page to start the app", lambda: page_scene(browser), 60)
    except Exception:
        browser.close()
        raise
    return browser


def serve_page(run, page):
    """Starts the run's velk-service (real_service_test.Run.start_service) with the page folder
    served at /app/; returns the service's settings and the page's address."""
    with open(run.args.config, encoding="utf-8") as f:
        source = f.read() + "\n[server]\nwebApp=%s\n" % os.path.abspath(page)
    settings = run.start_service(source)
    return settings, re.match(r"(http://[^/]+)/", settings["mainURL1"]).group(1) + "/app/"


def skip_reason(page):
    """Why a browser test cannot run here, or None."""
    if not os.path.exists(os.path.join(page, "index.html")):
        return "no browser app at %s (./velk build web)" % page
    if not (shutil.which("chromium") or shutil.which("chromium-browser")):
        return "chromium is not installed"
    return None


def log_tail(path, chars, skip=()):
    """The end of a log for a failure report, without the lines that begin with skip."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = [line for line in f.read().splitlines() if not line.startswith(tuple(skip))]
    return "--- %s ---\n%s" % (os.path.basename(path), "\n".join(lines)[-chars:])


def main(run_class, flags=("--service", "--config", "--walker", "--page")):
    """Runs one test script: the required flags, then --fonts, --shots and --keep; exit status
    0 passed, 1 failed (with the run's logs and its failure_notes()), 77 skipped."""
    parser = argparse.ArgumentParser()
    for flag in flags:
        parser.add_argument(flag, required=True)
    parser.add_argument("--fonts", default="", help="the fonts the page is published with")
    parser.add_argument("--shots", default=None)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    reason = skip_reason(args.page)
    if reason:
        print("SKIPPED: " + reason)
        return 77
    run = run_class(args)
    try:
        return run.run() or 0
    except Exception as e:  # noqa: BLE001 - every failure is reported with the logs
        print("FAILED: %s" % e, file=sys.stderr)
        for note in getattr(run, "failure_notes", lambda: [])():
            print(note, file=sys.stderr)
        for log in run.logs:
            if os.path.exists(log):
                print(log_tail(log, getattr(run, "log_chars", 4000),
                               getattr(run, "quiet_log_lines", ())), file=sys.stderr)
        return 1
    finally:
        run.close()
