#!/usr/bin/env python3
"""End to end on the member's own profile against the real velk-service with its demo data.
A member changes the name on the profile hub, an attribute in the attribute editor, a
preference, the country of residence in the nationality picker, and the photo (a library pick);
then a fresh app instance on the same device (new documents and temporary folders) signs the
same member in and finds every change: the name on the hub and the details screen, the picks as
the radios' start states, the flag on the details screen; the photo host serves the uploaded
photo (the app shows its own photo from the local file only). Last, a search filter applies to
the next home list and only that one. Every request the
app made must have been accepted by the service.

Usage: profile_real_service_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
Exit status 0 passed, 1 failed.
"""
import os
import sqlite3
import struct
import sys
import time
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import check, load_walker, run_against_service, wait_until  # noqa: E402,E501
from home_real_service_test import HomeRun  # noqa: E402
from real_service_test import check_all_accepted, registered_id, requests_in  # noqa: E402

# Codec characters on purpose: the name travels encoded and must come back as typed.
NEW_NAME = "Sam O'Neil-2"
# The picks: the hub's button, the step screen, the step, the option, and where it is stored.
STEP_PICKS = [
    ("profile.attributes", "updateprofile", 2, "3", "Users_Info", "User_Marital_Status"),
    ("profile.preferences", "interestedin", 5, "2", "Users_Info2", "User_Income"),
]


def png(width, height, rgb):
    """A plain RGB PNG of one colour, written with the standard library only."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\x00" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


class ProfileRun(HomeRun):
    def store(self, sql, *args):
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.data, "velk.sqlite3"),
                             uri=True)
        try:
            return db.execute(sql, args).fetchall()
        finally:
            db.close()

    def member_value(self, table, column):
        return str(self.store("select %s from %s where User_ID=?" % (column, table),
                              int(self.member))[0][0])

    def height(self, member):
        return int(self.store("select User_Height from Users_Info where User_ID=?",
                              int(member))[0][0] or 0)

    def obj(self, c, ident):
        for o in c.tree():
            if o.get("id") == ident:
                return o
        return None

    def text_of(self, c, ident):
        """The object's text once it is shown (a screen that fades in lists it later)."""
        return wait_until("%s on screen" % ident, lambda: self.obj(c, ident), 10).get("text", "")

    def clear_way(self, c):
        """Closes what keeps taps from a screen: alerts, and home's announcement image (a
        fresh documents folder has seen no announcement yet)."""
        self.dismiss_alerts(c)
        if c.scene() == "home" and "home.announcement" in self.ids(c):
            c.request(op="tap", id="home.announcement")

    def tap(self, c, ident):
        """Taps once the object can take it: a screen that fades in lists it a little later."""
        def tapped():
            self.clear_way(c)
            return c.request(op="tap", id=ident).get("ok")
        wait_until("a tappable %s" % ident, tapped, 10)

    def go(self, c, ident, scene, limit=10):
        """Taps until `scene` shows: an announcement may open over home and take the taps."""
        def arrived():
            if c.scene() != scene:
                self.clear_way(c)
                c.request(op="tap", id=ident)  # may be gone already: a save hides its button
                time.sleep(0.3)
            return c.scene() == scene
        wait_until("the %s screen" % scene, arrived, limit)

    def walk_steps(self, c, screen, step):
        """On a step screen whose first step shows, taps Next until step `step` shows."""
        wait_until("the first step of %s" % screen,
                   lambda: self.obj(c, screen + ".option1"), 10)
        for _ in range(step - 1):
            self.tap(c, screen + ".next")
        title = self.text_of(c, screen + ".title")
        check(title.endswith(" %d/%s" % (step, title.rsplit("/", 1)[-1])),
              "%s shows %r, not step %d" % (screen, title, step))

    def checked_option(self, c, screen):
        on = [o["id"] for o in c.tree()
              if o.get("id", "").startswith(screen + ".option") and o.get("checked")]
        return on[0][len(screen + ".option"):] if len(on) == 1 else on

    def sign_in(self, walker, name, folders):
        port, docs = self.start_app(name, folders)
        walker.walk(port, os.path.join(self.work, "screens-" + name), language="gb",
                    gender="male", timeout=30, log=lambda m: print("walk %s: %s" % (name, m)))
        c = walker.Control(port)
        self.dismiss_alerts(c)
        return c, docs, os.path.join(self.work, "temp" + folders)

    def to_profile(self, c):
        def menu_open():
            if not self.obj(c, "home.menu.entry1"):
                self.tap(c, "home.menu")
                time.sleep(0.5)  # the panel slides in
            return self.obj(c, "home.menu.entry1")
        wait_until("the menu", menu_open, 10)
        self.go(c, "home.menu.entry1", "profile")

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            settings = self.start_service(f.read())
        walker = load_walker(self.args.walker)
        c, docs, temp = self.sign_in(walker, "first", "")
        try:
            self.member = registered_id(requests_in(self.service_log))
            check(self.member, "the service registered nobody")
            members = wait_until("member cards on home", lambda: self.cards(c), 20)

            # The hub: a new name, saved with phone and e-mail; the save opens home.
            self.to_profile(c)
            self.tap(c, "profile.edit.name")
            c.ok(op="type", field="profile.field", text=NEW_NAME)
            c.ok(op="submit", field="profile.field")
            check(self.text_of(c, "profile.name") == NEW_NAME,
                  "the hub shows %r after the edit" % self.text_of(c, "profile.name"))
            self.go(c, "profile.save", "home")

            # A photo from the library: rendered, uploaded and shown on the hub.
            self.to_profile(c)
            picked = os.path.join(self.work, "picked.png")
            with open(picked, "wb") as f:
                f.write(png(64, 48, (200, 40, 40)))
            c.ok(op="pick", path=picked)
            self.tap(c, "profile.library")
            photo = os.path.join(temp, "client_%s.jpg" % self.member)
            wait_until("the uploaded photo on the hub", lambda: os.path.exists(photo) and (
                self.obj(c, "profile.photo") or {}).get("image") == os.path.basename(photo), 15)
            with open(photo, "rb") as f:
                sent = f.read()
            check(sent[:3] == b"\xff\xd8\xff", "the own photo is not a JPEG")

            # An attribute and a preference, each a pick on one step, saved back to the hub.
            for hub_button, screen, step, option, table, column in STEP_PICKS:
                self.go(c, hub_button, screen)
                self.walk_steps(c, screen, step)
                self.tap(c, "%s.option%s" % (screen, option))
                self.go(c, screen + ".save", "profile")
                check(self.member_value(table, column) == option,
                      "%s on %s did not reach the service" % (column, screen))

            # The country of residence: the edit icon of the details screen's first flag (a
            # new member has no flag yet) leads to the picker.
            self.go(c, "profile.details", "myprofile")
            self.go(c, "myprofile.editFlag1", "nats")
            flags = wait_until("the country list", lambda: [
                o["id"] for o in c.tree() if o.get("id", "").startswith("nats.flag")
                and o.get("tappable") and o["y"] > 0 and o["y"] + o["h"] < 1500], 10)
            country = flags[1][len("nats.flag"):]
            self.tap(c, "nats.flag" + country)
            self.go(c, "nats.save", "profile")
            check(self.member_value("Users_Info", "User_Country") == country,
                  "the nationality did not reach the service")
            symbol = self.store("select Country_Symbol from Countries where Country_ID=?",
                                int(country))[0][0].lower()
        finally:
            c.close()
        self.stop_app()

        # The photo host serves what the app uploaded.
        with urllib.request.urlopen(settings["mainURL2"].rstrip("/") + "/client_%s.jpg" % self.member,
                                    timeout=10) as reply:
            check(reply.read() == sent, "the photo host does not serve the uploaded photo")

        # A fresh instance on the same device: the same member, with every change.
        c, docs2, temp2 = self.sign_in(walker, "again", "-again")
        try:
            with open(os.path.join(docs2, "cred.velk"), encoding="utf-8") as f:
                check(f.read() == self.member, "the fresh instance signed in someone else")
            self.to_profile(c)
            check(self.text_of(c, "profile.name") == NEW_NAME,
                  "the hub shows %r, not the saved name" % self.text_of(c, "profile.name"))
            for hub_button, screen, step, option, _, column in STEP_PICKS:
                self.go(c, hub_button, screen)
                self.walk_steps(c, screen, step)
                check(self.checked_option(c, screen) == option, "%s starts %s at %s"
                      % (screen, column, self.checked_option(c, screen)))
                self.go(c, screen + ".back", "profile")
            self.go(c, "profile.details", "myprofile")
            wait_until("the details with the new country", lambda: (
                self.obj(c, "myprofile.flag1") or {}).get("image") ==
                "images/flagss/%s.png" % symbol, 10)
            check(self.text_of(c, "myprofile.row.User_Name.value") == NEW_NAME,
                  "the details show %r" % self.text_of(c, "myprofile.row.User_Name.value"))

            # A search filter: an upper height bound below every member the list begins with
            # changes the next list, and a refresh after it is the unfiltered list again.
            self.go(c, "myprofile.back", "home")
            unfiltered = wait_until("member cards on home", lambda: self.cards(c), 20)
            bound = min(h for h in map(self.height, unfiltered) if h > 0) - 1
            self.go(c, "home.search", "search")
            self.walk_steps(c, "search", 21)
            self.tap(c, "search.next")
            wait_until("the bounds page", lambda: any(
                f["id"] == "search.range2" for f in c.ok(op="fields")["fields"]), 5)
            c.ok(op="type", field="search.range2", text=str(bound))
            self.go(c, "search.save", "home")
            filtered = wait_until("the filtered list", lambda: self.cards(c), 20)
            heights = {m: self.height(m) for m in filtered}
            check(all(h <= bound for h in heights.values()),
                  "the list filtered to at most %d holds %s" % (bound, heights))
            check(set(filtered) != set(unfiltered), "the filter changed nothing: %s" % heights)
            self.tap(c, "home.refresh")
            wait_until("the unfiltered list after a refresh",
                       lambda: set(self.cards(c)) == set(unfiltered), 20)
        finally:
            c.close()
        self.stop_app()
        check_all_accepted(requests_in(self.service_log), "profile walk")
        print("profile walk passed: member %s renamed, country %s, photo %d bytes, filtered "
              "list %d of %d cards" % (self.member, country, len(sent), len(filtered),
                                       len(unfiltered)))


def main():
    return run_against_service(ProfileRun)


if __name__ == "__main__":
    sys.exit(main())
