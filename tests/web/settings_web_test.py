#!/usr/bin/env python3
"""The settings screen of the browser app in Arabic against the real velk-service (tokens
required), in headless chromium with a phone's profile: a new member (a man) starts with
"other gender only" on and sees women only; switched off and saved, the service holds the new
flags and the next home list shows men too. Every request must have been accepted.

Usage: settings_web_test.py --service PATH --config INI --walker PATH --page DIR
                            [--shots DIR] [--keep]
Exit status 0 passed, 1 failed, 77 skipped (no page built or no chromium).
"""
import os
import sys
import time

import web_page  # noqa: E402 - first: it puts tests/e2e on the module path
from e2e_common import check, load_walker, wait_until  # noqa: E402
import first_start_web_test as web  # noqa: E402
import favourites_settings_test as fs  # noqa: E402
import real_service_test as real  # noqa: E402


class Session(fs.Session):
    def clear_way(self):
        """Alerts and home's announcement keep taps from the screen."""
        while self.c.alert():
            self.c.ok(op="press", button=0)
            time.sleep(0.1)
        if self.c.scene() == "home" and "home.announcement" in self.ids():
            self.c.request(op="tap", id="home.announcement")

    def tap(self, ident, limit=10):
        def tapped():
            self.clear_way()
            return self.c.request(op="tap", id=ident).get("ok")
        wait_until("a tap on %s" % ident, tapped, limit)


class SettingsWebRun(web.WebRun):
    def run(self):
        settings, url = web_page.serve_page(self, self.args.page)
        walker = load_walker(self.args.walker)
        port = self.open_page("settings", url)
        shots = self.shots_dir("settings")
        os.makedirs(shots, exist_ok=True)
        walker.walk(port, os.path.join(shots, "walk"), language="sa", gender="male", timeout=30,
                    log=lambda m: print("walk: " + m))
        s = Session(walker.Control(port, timeout=60))
        try:
            s.clear_way()
            before = s.home_genders()
            check(before and all(g == fs.FEMALE_ICON for g in before),
                  "a new man's first home list shows %s" % before)
            s.clear_way()
            s.menu(fs.MENU_SETTINGS, "settings")
            time.sleep(0.5)
            self.browser.screenshot(os.path.join(shots, "settings.png"))
            check(s.checked("settings.box.2"), "a new member starts with other gender only on")
            s.tap("settings.box.2")
            s.tap("settings.save")
            wait_until("the saved flags on the service", lambda: "settings_flags" in
                       real.shapes(real.requests_in(self.service_log)), 10)
            wait_until("the end of the save", lambda: "settings.spinner" not in s.ids(), 5)
            self.browser.screenshot(os.path.join(shots, "settings-saved.png"))
            s.tap("settings.back")
            after = s.home_genders()
            check(fs.MALE_ICON in after,
                  "without other gender only the home list shows %s" % after)
        finally:
            s.c.close()
            self.close_page()
        real.check_all_accepted(real.requests_in(self.service_log), "settings")
        print("settings in the browser (Arabic) passed: other gender only switched off and saved")
        return 0


if __name__ == "__main__":
    sys.exit(web_page.main(SettingsWebRun))
