#!/usr/bin/env python3
"""The installed browser app starts without a connection: after a first start to home against
velk-service (which registers the service worker and fills its cache), the service is stopped
and the page reloaded. The page, its scripts, the WebAssembly, the settings and the fonts then
come from the service worker's cache, the app starts from its stored documents and shows its
own no-connection behaviour (it waits on its start screen, asking again), instead of the
browser's error page; once the service is back it goes on by itself and signs in to home.
Then the page is built again with one script changed (published from the build's stage, beside
the page): a reload loads the new names, and the service worker installs the new shell and
drops the old one.

Usage: offline_web_test.py --service PATH --config INI --walker PATH --page DIR
                           [--shots DIR] [--keep]
Exit status 0 passed, 1 failed, 77 skipped (no page built or no chromium).
"""
import json
import os
import shutil
import subprocess
import sys
import time

import web_page  # noqa: E402 - first: it puts tests/e2e on the module path
sys.path.insert(0, os.path.join(web_page.here, "..", "..", "tools", "web"))
from e2e_common import check, load_walker, stop, wait_until  # noqa: E402
import first_start_web_test as web  # noqa: E402
import publish  # noqa: E402


class OfflineWebRun(web.WebRun):
    def run(self):
        # A copy of the page, which the test builds again at the end.
        self.page_copy = os.path.join(self.work, "app")
        shutil.copytree(self.args.page, self.page_copy)
        settings, url = web_page.serve_page(self, self.page_copy)
        walker = load_walker(self.args.walker)
        port = self.open_page("offline", url)
        shots = self.shots_dir("offline")
        walker.walk(port, os.path.join(shots, "online"), language="gb", gender="female",
                    timeout=60, log=lambda m: print("walk: " + m))
        wait_until("the service worker to take the page", lambda: self.browser.evaluate(
            "navigator.serviceWorker.ready.then(function(){"
            "return !!navigator.serviceWorker.controller})"), 20)
        time.sleep(1.0)  # the stored documents reach IndexedDB
        stop(self.service)
        self.service = None
        self.browser.call("Page.reload")
        time.sleep(0.5)
        scene = wait_until("the app to start without a connection",
                           lambda: self.page_scene(), 90)
        check(self.browser.evaluate("document.getElementById('velk-canvas') !== null"),
              "the page after the reload is not the app")
        if self.args.shots:
            os.makedirs(shots, exist_ok=True)
            self.browser.screenshot(os.path.join(shots, "offline-start.png"))
        # Its no-connection behaviour: it waits on the start screen and keeps asking.
        time.sleep(6)
        check(self.page_scene() == "intro", "without its service the app went to %s"
              % self.page_scene())
        alert = json.loads(self.browser.evaluate("velkControl('{\"op\":\"alert\"}')"))
        check(not alert.get("alert"), "the app shows an alert offline: %s" % alert)
        # The service comes back: the app goes on by itself and signs in from its documents.
        log = open(self.service_log, "a", encoding="utf-8")
        self.service = subprocess.Popen(
            [self.args.service, "--config", self.ini, "--data", self.data, "--demo"],
            stdout=subprocess.DEVNULL, stderr=log)
        _, seen = walker.walk(port, os.path.join(shots, "back-online"), timeout=40,
                              log=lambda m: print("walk: " + m))
        check(seen[-1:] == ["home"] and not set(seen) - web.LATER,
              "back online the app went %s" % " -> ".join(seen))
        print("offline start: the app started from the service worker's cache, waited on intro "
              "and went %s once its service was back" % " -> ".join(seen))
        self.rebuilt(walker, port)
        return 0

    def rebuilt(self, walker, port):
        stage = os.path.join(os.path.dirname(os.path.abspath(self.args.page)), "page")
        if not os.path.isfile(os.path.join(stage, "velk.wasm")):
            print("no stage at %s: the rebuild is not tried" % stage)
            return
        copy = os.path.join(self.work, "stage")
        shutil.copytree(stage, copy)
        with open(os.path.join(copy, "velk_page.js"), "a") as f:
            f.write("\n// built again\n")
        old = json.loads(self.browser.evaluate("JSON.stringify(VelkFiles)"))
        files = publish.publish(copy, self.page_copy, self.args.fonts or None,
                                os.path.join(self.work, "woff2"))
        check(files["velk_page.js"] != old["velk_page.js"], "the rebuild kept the script's name")
        self.browser.call("Page.reload")

        def loaded():
            try:
                return json.loads(self.browser.evaluate(
                    "window.VelkFiles ? JSON.stringify(VelkFiles) : '{}'", timeout_ms=5000))
            except web_page.cdp.CdpError:
                return {}
        # Generous waits: on a loaded two-core machine a reload behind a new worker is slow,
        # and only a failure waits them out.
        wait_until("the rebuilt page", lambda: loaded() == files, 90)
        wait_until("the rebuilt page to start the app", lambda: self.page_scene(), 90)
        check(self.browser.evaluate(
            "!!document.querySelector('script[src=\"%s\"]')" % files["velk_page.js"]),
            "the page does not load the rebuilt script")
        shells = lambda: [k for k in self.browser.evaluate(  # noqa: E731
            "caches.keys()") if k.startswith("velk-shell")]
        wait_until("the new worker's shell alone", lambda: len(shells()) == 1 and
                   files["velk_page.js"] in shells()[0], 90)
        _, seen = walker.walk(port, os.path.join(self.shots_dir("offline"), "rebuilt"),
                              timeout=60, log=lambda m: print("walk: " + m))
        check(seen[-1:] == ["home"], "the rebuilt page went %s" % " -> ".join(seen))
        print("rebuilt: %s loaded, the service worker keeps its shell alone"
              % files["velk_page.js"])


if __name__ == "__main__":
    sys.exit(web_page.main(OfflineWebRun))
