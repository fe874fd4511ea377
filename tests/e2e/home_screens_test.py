#!/usr/bin/env python3
"""Home against velk-service's demo data, headless, with a screenshot of each state for a
person to look at: the list, the open menu, a profile page, in English and in Arabic, and the
announcements of the demo in the order the service hands them out, one per visit of home:
a text with a link, an image, a text without a link, a sound, a sound played raised.

Checked on the way: the link of a text announcement is opened only after its alert is
answered, and a text without a link opens none; the image keeps home modal (a card's profile
button does nothing) until it is tapped away; a sound's overlay never outlives its playing
(on a machine without sound it ends at once and home is usable again); `br.br` holds the id of
the last announcement shown, without a line end, and grows with each visit; Arabic profile
labels stand at the right edge.

Usage: home_screens_test.py --app PATH --service PATH --config INI --walker PATH
                            [--shots DIR] [--keep]
Exit status 0 passed, 1 failed.
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import SHOTS_ARGUMENT, check, load_walker, run_against_service, wait_until  # noqa: E402,E501
from real_service_test import Run, check_all_accepted, requests_in  # noqa: E402

CARD = re.compile(r"^home\.card\.\d+$")
LABEL = re.compile(r"^home\.profile\.row\.\d+\.label$")


class HomeScreens(Run):
    def objects(self, c):
        return {o.get("id", ""): o for o in c.tree()}

    def shot(self, c, name):
        time.sleep(0.35)  # fades and slides end
        c.ok(op="screenshot", path=os.path.join(self.shots, name + ".png"))

    def last_shown(self):
        with open(os.path.join(self.docs, "br.br"), encoding="utf-8") as f:
            text = f.read()
        check(text.isdigit(), "br.br holds %r, not an id alone" % text)
        return int(text)

    def wait_announcement(self, c, before):
        """Waits for the visit's announcement to be recorded; returns its id."""
        return wait_until("the next announcement", lambda: os.path.exists(
            os.path.join(self.docs, "br.br")) and self.last_shown() > before and
            self.last_shown(), 10)

    def menu_open(self, c):
        # Open, the panel meets the screen's left edge, or its right edge in a mirrored screen.
        panel = self.objects(c).get("home.menu.panel")
        return panel is not None and (abs(panel["x"]) < 1 or
                                      abs(panel["x"] + panel["w"] - 1080) < 1)

    def revisit(self, c):
        """Leaves home for the contact screen and comes back: a new creation of home."""
        c.ok(op="tap", id="home.menu")
        wait_until("the menu", lambda: self.menu_open(c), 5)
        c.ok(op="tap", id="home.menu.entry5")
        wait_until("the contact screen", lambda: c.scene() == "contactus", 10)
        wait_until("its back button", lambda: c.request(op="tap", id="contactus.back")
                   .get("ok"), 10)
        wait_until("home", lambda: c.scene() == "home", 10)
        wait_until("cards", lambda: any(CARD.match(i) for i in self.objects(c)), 20)

    def a_profile_button(self, c):
        return next((i for i, o in sorted(self.objects(c).items(), key=lambda p: p[1]["y"])
                     if re.match(r"^home\.card\.\d+\.profile$", i) and 0 < o["y"] < 1700), None)

    def list_menu_profile(self, c, lang):
        self.shot(c, lang + "-list")
        c.ok(op="tap", id="home.menu")
        wait_until("the menu to slide in", lambda: self.menu_open(c), 5)
        self.shot(c, lang + "-menu")
        # The overlay beside the panel: at its right, at its left in Arabic.
        c.ok(op="tap", x=80 if lang == "ar" else 1000, y=1500)
        wait_until("the menu to close", lambda: not self.menu_open(c) and
                   "home.menu.overlay" not in self.objects(c), 5)
        time.sleep(0.3)  # taps count again 250 ms after the menu has closed
        c.ok(op="tap", id=self.a_profile_button(c))
        wait_until("the profile page", lambda: "home.profile" in self.objects(c), 10)
        self.shot(c, lang + "-profile")
        labels = [o for i, o in self.objects(c).items() if LABEL.match(i)]
        check(labels, "the profile page shows no labelled rows")
        c.ok(op="tap", id="home.back")
        wait_until("the list again", lambda: "home.profile" not in self.objects(c), 5)
        return labels

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            self.start_service(f.read())
        self.shots = self.args.shots or os.path.join(self.work, "shots")
        walker = load_walker(self.args.walker)
        port, self.docs = self.start_app("home")
        say = lambda m: print("walk: " + m)  # noqa: E731
        walker.walk(port, os.path.join(self.work, "walk"), language="gb", gender="male",
                    timeout=30, log=say)
        c = walker.Control(port)
        try:
            self.walk_home(c, walker, port, say)
        finally:
            c.close()
        self.stop_app()
        check_all_accepted(requests_in(self.service_log), "home screens walk")
        print("screenshots in %s" % self.shots)

    def walk_home(self, c, walker, port, say):
        # Visit 1: a text with a link, opened only once the alert is answered.
        alert = wait_until("the first announcement", lambda: c.alert(), 10)
        check(alert["buttons"] == ["Ok"], "a text announcement offers %s" % alert["buttons"])
        self.shot(c, "en-announcement-text-link")
        links = c.ok(op="opened")["links"]
        c.ok(op="press", button=0)
        opened = wait_until("the link", lambda: c.ok(op="opened")["links"][len(links):], 5)
        check(re.match(r"^https?://", opened[0]), "the announcement opened %r" % opened)
        shown = [self.last_shown()]
        wait_until("cards", lambda: any(CARD.match(i) for i in self.objects(c)), 20)
        self.list_menu_profile(c, "en")

        # Visit 2: an image that keeps home modal until it is tapped away.
        self.revisit(c)
        shown.append(self.wait_announcement(c, shown[-1]))
        wait_until("the announcement image", lambda: "home.announcement" in self.objects(c), 10)
        self.shot(c, "en-announcement-image")
        c.request(op="tap", id=self.a_profile_button(c))
        time.sleep(0.6)
        check("home.profile" not in self.objects(c), "a card reacted under the image")
        c.ok(op="tap", id="home.announcement")
        wait_until("the image to go", lambda: "home.announcement" not in self.objects(c), 5)

        # Visit 3: a text without a link opens nothing.
        self.revisit(c)
        wait_until("the second text", lambda: c.alert(), 10)
        self.shot(c, "en-announcement-text")
        links = c.ok(op="opened")["links"]
        c.ok(op="press", button=0)
        shown.append(self.wait_announcement(c, shown[-1]))
        time.sleep(0.3)
        check(c.ok(op="opened")["links"] == links, "a text without a link opened one")

        # Visits 4 and 5: sounds; their overlay goes with the end of playing.
        for name in ("en-announcement-sound", "en-announcement-sound-raised"):
            self.revisit(c)
            shown.append(self.wait_announcement(c, shown[-1]))
            self.shot(c, name)
            wait_until("home usable after the sound", lambda: "home.menu" in self.objects(c)
                       and "home.announcement.sound" not in self.objects(c), 15)
        check(shown == sorted(set(shown)), "announcements were not shown oldest first: %s" % shown)

        # Arabic: the language screen from the menu, then the same views right to left.
        c.ok(op="tap", id="home.menu")
        wait_until("the menu", lambda: self.menu_open(c), 5)
        c.ok(op="tap", id="home.menu.entry2")
        walker.walk(port, os.path.join(self.work, "walk-ar"), language="sa", timeout=30, log=say)
        while c.alert():
            c.ok(op="press", button=0)
            time.sleep(0.2)
        wait_until("cards", lambda: any(CARD.match(i) for i in self.objects(c)), 20)
        wait_until("home usable", lambda: "home.menu" in self.objects(c) and
                   "home.announcement.sound" not in self.objects(c) and
                   "home.announcement" not in self.objects(c), 15)
        labels = self.list_menu_profile(c, "ar")
        right_edges = {round(o["x"] + o["w"]) for o in labels}
        check(len(right_edges) == 1 and right_edges.pop() > 900,
              "Arabic profile labels do not share the right edge: %s"
              % sorted(round(o["x"] + o["w"]) for o in labels))
        print("announcements shown in order: %s" % shown)


if __name__ == "__main__":
    sys.exit(run_against_service(HomeScreens, SHOTS_ARGUMENT))
