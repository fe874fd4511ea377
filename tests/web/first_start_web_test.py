#!/usr/bin/env python3
"""The browser app end to end against the real velk-service (tokens required), in Debian's
headless chromium with a phone's profile: velk-service serves the built page at /app/ with its
demo data on free loopback ports; the first start is walked to `home` through the control
bridge, in English and in Arabic, each in a fresh browser profile. Checked: the service
accepted every request (no refusal, so every token-bearing request carried the token), home
shows the member count the service reports, and after a reload the page starts again from its
stored documents (IndexedDB): intro -> login -> home, without language, terms or gender.
Screenshots of every screen are kept with --shots DIR.

Usage: first_start_web_test.py --service PATH --config INI --walker PATH --page DIR
                               [--shots DIR] [--keep]
Exit status 0 passed, 1 failed, 77 skipped (no page built or no chromium).
"""
import json
import os
import re
import sys
import time

import web_page  # first: it puts tests/e2e on the module path
from bridge import ControlBridge
from e2e_common import check, load_walker, wait_until
import real_service_test as real

LANGUAGES = [("gb", "female"), ("sa", "male")]
FIRST = {"intro", "language", "loadlanguages", "disclaimer", "gender", "login", "home"}
LATER = {"intro", "loadlanguages", "login", "home"}


class WebRun(real.Run):
    def __init__(self, args):
        super().__init__(args)
        self.browser = self.bridge = None

    def open_page(self, name, url):
        self.browser = web_page.open_app(os.path.join(self.work, name + "-chromium.log"), url)
        self.bridge = ControlBridge(self.browser)
        return self.bridge.port

    def page_scene(self):
        return web_page.page_scene(self.browser)

    def close_page(self):
        if self.bridge:
            self.bridge.close()
        if self.browser:
            self.browser.close()
        self.bridge = self.browser = None

    def shots_dir(self, name):
        base = self.args.shots or os.path.join(self.work, "shots")
        return os.path.join(base, name)

    def run(self):
        settings, url = web_page.serve_page(self, self.args.page)
        count = real.service_member_count(settings)
        asked = 1
        self.wait_logged(asked, "the service to log our own request")
        walker = load_walker(self.args.walker)
        say = lambda m: print("walk: " + m)  # noqa: E731
        for language, gender in LANGUAGES:
            port = self.open_page(language, url)
            try:
                _, seen = walker.walk(port, self.shots_dir(language + "-first"),
                                      language=language, gender=gender, timeout=30, log=say)
                check(seen[-1:] == ["home"] and not set(seen) - FIRST,
                      "%s: first start went %s" % (language, " -> ".join(seen)))
                texts = [o.get("text", "") for o in walker.Control(port, timeout=60).tree()
                         if o.get("kind") == "text"]
                number = re.compile(r"(?<![0-9])%s(?![0-9])" % re.escape(count))
                check(any(number.search(t) for t in texts),
                      "%s: home does not show the member count %s; its texts: %s"
                      % (language, count, json.dumps(texts, ensure_ascii=False)))
                # The documents reach IndexedDB shortly after each write.
                time.sleep(1.0)
                self.browser.call("Page.reload", ignoreCache=True)
                time.sleep(0.5)
                wait_until("the reloaded page to start the app", lambda: self.page_scene(), 60)
                _, again = walker.walk(port, self.shots_dir(language + "-reload"), timeout=30,
                                       log=say)
                check(again[-1:] == ["home"] and not set(again) - LATER,
                      "%s: after a reload the app went %s" % (language, " -> ".join(again)))
                # A sound on a page nobody has touched yet (the browser holds its audio) still
                # ends, or whatever waits for its end (an announcement) would wait for good.
                ended = self.browser.evaluate(
                    "new Promise(function(done){var f=Module._velk_web_sound_ended;"
                    "Module._velk_web_sound_ended=function(id,ok){if(id!==987654)return f(id,ok);"
                    "Module._velk_web_sound_ended=f;done([ok,VelkPage.sound.context.state])};"
                    "VelkPage.sound.play(987654,'/assets/audio/beep.mp3',1)})", timeout_ms=10000)
                print("%s: a sound before any touch ended with %s" % (language, ended))
                print("%s: first start %s, after a reload %s"
                      % (language, " -> ".join(seen), " -> ".join(again)))
            except Exception:
                print("\n".join(self.browser.console()[-40:]), file=sys.stderr)
                raise
            finally:
                self.close_page()
        entries = real.requests_in(self.service_log)[asked:]
        real.check_all_accepted(entries, "the browser's starts")
        check(real.registered_id(entries), "the service registered nobody")
        print("the browser app reached home in English and Arabic against velk-service; "
              "%d requests all accepted" % len(entries))
        return 0

    def close(self):
        self.close_page()
        super().close()


if __name__ == "__main__":
    sys.exit(web_page.main(WebRun))
