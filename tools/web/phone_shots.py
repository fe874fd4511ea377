#!/usr/bin/env python3
"""Screenshots of every screen of the browser app in the phone profile (headless chromium,
412x915 CSS pixels at 2.6), in English and in Arabic, against velk-service with its demo data:
the first start (language, terms, gender, sign-in), home, its menu, a member's profile, search,
the conversation list, the profile hub with its three screens, settings, favourites, contact
and the language screen, and the text field with the keyboard's space taken from the page.

    phone_shots.py --service PATH --config INI --walker PATH --page DIR --out DIR
"""
import argparse
import json
import os
import re
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "e2e"))
import first_start_web_test as web  # noqa: E402
from e2e_common import load_walker, wait_until  # noqa: E402

# (shot name, taps from home in order, the scene they lead to)
SCREENS = [
    ("menu", ["home.menu"], "home"),
    ("search", ["home.search"], "search"),
    ("messages", ["home.newmessages"], "messages"),
    ("profile", ["home.menu", "home.menu.entry1"], "profile"),
    ("myprofile", ["home.menu", "home.menu.entry1", "profile.details"], "myprofile"),
    ("updateprofile", ["home.menu", "home.menu.entry1", "profile.attributes"], "updateprofile"),
    ("interestedin", ["home.menu", "home.menu.entry1", "profile.preferences"], "interestedin"),
    ("settings", ["home.menu", "home.menu.entry3"], "settings"),
    ("fav", ["home.menu", "home.menu.entry4"], "fav"),
    ("contactus", ["home.menu", "home.menu.entry5"], "contactus"),
]


class Shots(web.WebRun):
    def tap(self, c, ident, limit=10):
        def tapped():
            if c.alert():
                c.request(op="press", button=0)
            if any(o.get("id") == "home.announcement" for o in c.tree()):
                c.request(op="tap", id="home.announcement")
                time.sleep(0.5)
            return c.request(op="tap", id=ident).get("ok")
        wait_until("a tap on " + ident, tapped, limit)
        time.sleep(0.8)

    def home(self, c):
        for _ in range(6):
            if c.scene() == "home":
                return
            c.request(op="key", key="back")
            time.sleep(1.0)

    def shot(self, name):
        time.sleep(1.2)  # fades and pictures
        self.browser.screenshot(os.path.join(self.out, name + ".png"))
        print("shot " + name)

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            source = f.read() + "\n[server]\nwebApp=%s\n" % os.path.abspath(self.args.page)
        settings = self.start_service(source)
        walker = load_walker(self.args.walker)
        url = re.match(r"(http://[^/]+)/", settings["mainURL1"]).group(1) + "/app/"
        for language, gender, tag in (("gb", "female", "en"), ("sa", "male", "ar")):
            port = self.open_page(tag, url)
            self.out = os.path.join(self.args.out, tag)
            os.makedirs(self.out, exist_ok=True)
            walker.walk(port, os.path.join(self.out, "first-start"), language=language,
                        gender=gender, timeout=30, log=lambda m: None)
            c = walker.Control(port, timeout=30)
            time.sleep(2)
            if any(o.get("id") == "home.announcement" for o in c.tree()):
                self.shot("announcement")
                c.request(op="tap", id="home.announcement")
            self.shot("home")
            card = next((m.group(1) for m in (re.match(r"^home\.card\.([^.]+)\.profile$",
                        str(o.get("id", ""))) for o in c.tree()) if m), None)
            if card:
                self.tap(c, "home.card.%s.profile" % card)
                self.shot("member-profile")
                self.home(c)
                c.request(op="tap", id="home.back")
                time.sleep(0.8)
            for name, taps, scene in SCREENS:
                try:
                    for t in taps:
                        self.tap(c, t)
                    wait_until(scene, lambda: c.scene() == scene, 10)
                    self.shot(name)
                    if name == "menu":
                        # A tap on the page beside the menu closes it.
                        c.request(op="tap", x=80 if tag == "ar" else 1000, y=1000)
                        time.sleep(1.0)
                    if name == "profile":
                        # The keyboard's field over the canvas, the page kept still.
                        self.tap(c, "profile.edit.name")
                        self.shot("profile-editing")
                        c.request(op="key", key="back")
                except Exception as e:  # noqa: BLE001 - a screen that fails is reported
                    print("no shot of %s: %s (scene %s, alert %s)" % (name, e, c.scene(),
                                                                    c.alert()))
                    self.browser.screenshot(os.path.join(self.out, "failed-%s.png" % name))
                self.home(c)
            c.close()
            self.close_page()
        print(json.dumps({"out": self.args.out}))
        return 0


def main():
    parser = argparse.ArgumentParser()
    for flag in ("--service", "--config", "--walker", "--page", "--out"):
        parser.add_argument(flag, required=True)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--shots", default=None)
    args = parser.parse_args()
    run = Shots(args)
    try:
        return run.run()
    finally:
        run.close()


if __name__ == "__main__":
    sys.exit(main())
