#!/usr/bin/env python3
"""End to end: the settings' [device] location gives the desktop a fixed position. Before the
member has recorded a position the cards show no distance; the profile screen's position
control records the fixed one with velk-service, and after the next sign-in the member list
shows distances in kilometres.

Usage: device_location_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
Exit status 0 passed, 1 failed.
"""
import os
import re
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import check, load_walker, run_against_service, wait_until  # noqa: E402
from real_service_test import Run, check_all_accepted, registered_id, requests_in  # noqa: E402

LATITUDE, LONGITUDE = "24.7136", "46.6753"
DISTANCE = re.compile(r"^home\.card\.\d+\.distance$")


def with_location(ini_text):
    """The settings with the [device] location set (the shipped file leaves it empty)."""
    text, n = re.subn(r"(?m)^location=.*$", "location=%s,%s" % (LATITUDE, LONGITUDE), ini_text)
    check(n == 1, "the settings file has no [device] location line")
    return text


class DeviceLocation(Run):
    def distances(self, c):
        return [o.get("text", "") for o in c.tree() if DISTANCE.match(o.get("id", ""))]

    def dismiss_alerts(self, c):
        while c.alert():
            c.ok(op="press", button=0)
            time.sleep(0.1)

    def home(self, walker, name):
        port, _ = self.start_app(name)
        walker.walk(port, os.path.join(self.work, "screens-" + name), language="gb",
                    gender="male", timeout=30, log=lambda m: print("walk: " + m))
        c = walker.Control(port)
        self.dismiss_alerts(c)
        return c, wait_until("cards with distances", lambda: self.distances(c), 20)

    def stored_position(self, member):
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.data, "velk.sqlite3"),
                             uri=True)
        try:
            return db.execute("select User_GPS, User_GPS2 from Users_Info where User_ID=?",
                              (int(member),)).fetchone()
        finally:
            db.close()

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            self.start_service(with_location(f.read()))
        with open(self.ini, encoding="utf-8") as f:
            check("location=%s,%s" % (LATITUDE, LONGITUDE) in f.read(), "the setting got lost")
        walker = load_walker(self.args.walker)

        c, shown = self.home(walker, "first")
        try:
            check(all(t.startswith("???") for t in shown),
                  "a member without a recorded position sees distances: %s" % shown)
            c.ok(op="tap", id="home.menu")
            time.sleep(0.7)  # the menu slides in
            c.ok(op="tap", id="home.menu.entry1")
            wait_until("the profile screen", lambda: c.scene() == "profile", 10)
            self.dismiss_alerts(c)
            wait_until("the position control", lambda: c.request(op="tap", id="profile.gps")
                       .get("ok"), 10)
            saved = wait_until("the position saved alert", lambda: c.alert(), 10)
            print("alert after the position control: %s" % saved)
        finally:
            c.close()
        self.stop_app()
        member = registered_id(requests_in(self.service_log))
        check(self.stored_position(member) == (LATITUDE, LONGITUDE),
              "the service holds the position %r" % (self.stored_position(member),))

        c, shown = self.home(walker, "later")
        c.close()
        self.stop_app()
        km = [t for t in shown if re.match(r"^\d+ km$", t)]
        check(km, "after the next sign-in no card shows a distance: %s" % shown)
        check_all_accepted(requests_in(self.service_log), "device location walk")
        print("fixed position %s,%s recorded; distances shown: %s"
              % (LATITUDE, LONGITUDE, ", ".join(km[:5])))


if __name__ == "__main__":
    sys.exit(run_against_service(DeviceLocation))
