#!/usr/bin/env python3
"""The installed browser app starts without a connection: after a first start to home against
velk-service (which registers the service worker and fills its cache), the service is stopped
and the page reloaded. The page, its scripts, the WebAssembly, the settings and the fonts then
come from the service worker's cache, the app starts from its stored documents and shows its
own no-connection behaviour (it waits on its start screen, asking again), instead of the
browser's error page; once the service is back it goes on by itself and signs in to home.

Usage: offline_web_test.py --service PATH --config INI --walker PATH --page DIR
                           [--shots DIR] [--keep]
Exit status 0 passed, 1 failed, 77 skipped (no page built or no chromium).
"""
import json
import os
import re
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from e2e_common import check, load_walker, stop, wait_until  # noqa: E402
import first_start_web_test as web  # noqa: E402


class OfflineWebRun(web.WebRun):
    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            source = f.read() + "\n[server]\nwebApp=%s\n" % os.path.abspath(self.args.page)
        settings = self.start_service(source)
        walker = load_walker(self.args.walker)
        url = re.match(r"(http://[^/]+)/", settings["mainURL1"]).group(1) + "/app/"
        port = self.open_page("offline", url)
        shots = self.shots_dir("offline")
        walker.walk(port, os.path.join(shots, "online"), language="gb", gender="female",
                    timeout=30, log=lambda m: print("walk: " + m))
        wait_until("the service worker to take the page", lambda: self.browser.evaluate(
            "navigator.serviceWorker.ready.then(function(){"
            "return !!navigator.serviceWorker.controller})"), 20)
        time.sleep(1.0)  # the stored documents reach IndexedDB
        stop(self.service)
        self.service = None
        self.browser.call("Page.reload")
        time.sleep(0.5)
        scene = wait_until("the app to start without a connection",
                           lambda: self.page_scene(), 30)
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
        return 0


if __name__ == "__main__":
    web.WebRun = OfflineWebRun
    sys.exit(web.main())
