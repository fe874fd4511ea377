#!/usr/bin/env python3
"""The profile screens' native fields in the real window under Xvfb, against velk-service:
the member clicks into each field and types with the keyboard (xdotool, Arabic included),
confirms with Return and saves; the test then reads what velk-service stored. Covered: name,
phone (a leading "0" never stays) and e-mail of `profile`; a free-text row and a numeric row
of `myprofile` (the row's byte limit holds against typing); the four numeric ranges of
`interestedin`. A screenshot of each screen with its typed text.

Usage: profile_fields_test.py --app PATH --service PATH --config INI --walker PATH
                              [--shots DIR] [--keep]
Exit status 0 passed, 1 failed.
"""
import os
import sqlite3
import sys
import time

from window_run import SHOTS_ARGUMENT, WindowRun, check, run_against_service, wait_until
from real_service_test import registered_id, requests_in

NAME = "ليلى حداد"
PHONE_TYPED, PHONE_KEPT = "0791234567", "791234567"
EMAIL = "layla.haddad@example.com"
JOB = "مهندسة برمجيات"
HEIGHT_TYPED, HEIGHT_KEPT = "1685", "168"  # the row takes 3 bytes
RANGES = ("175", "190", "70", "95")  # partner's height from / to, weight from / to


def poll(test, limit):
    """Waits up to `limit` s for `test` to hold; its last value either way."""
    deadline = time.monotonic() + limit
    while not test() and time.monotonic() < deadline:
        time.sleep(0.05)
    return test()


class ProfileFields(WindowRun):
    def stored(self, table, columns):
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.data, "velk.sqlite3"),
                             uri=True)
        try:
            row = db.execute("select %s from %s where User_ID=?" % (", ".join(columns), table),
                             (int(self.member),)).fetchone()
            return tuple(str(v) for v in row) if row else None
        finally:
            db.close()

    def click_id(self, c, win, ident, what=None):
        obj = wait_until(what or ident, lambda: self.shown(c, ident), 10)
        win.click_object(obj)

    def field(self, c, ident):
        return next((f for f in c.ok(op="fields")["fields"] if f["id"] == ident), None)

    def type_into(self, c, win, ident, text, click=None):
        """Clicks the field (or `click`, the control that opens it), replaces its text by
        typing and returns what the field then holds."""
        if click:
            self.click_id(c, win, click)
        f = wait_until("the field " + ident, lambda: self.field(c, ident), 5)
        if not f["focused"]:
            win.click(f["x"] + f["w"] / 2, f["y"] + f["h"] / 2)
            wait_until("focus in " + ident, lambda: self.field(c, ident)["focused"], 5)
        win.key("ctrl+a", "BackSpace")
        win.type(text)
        return wait_until("the typed text in " + ident,
                          lambda: (self.field(c, ident) or {}).get("text"), 5)

    def scroll_to(self, c, win, ident):
        """Turns the wheel over the list until `ident` is wholly in sight."""
        for _ in range(20):
            if self.shown(c, ident):
                return
            win.wheel(540, 1200, 1)
            time.sleep(0.3)
        check(False, "%s never came into sight" % ident)

    def open_profile(self, c, win):
        """From home through the menu to `profile`, answering what home shows on the way (an
        announcement alert, its image) as a person would."""
        deadline = time.monotonic() + 20
        steps = (("home.announcement", lambda: "home.announcement" not in self.ids(c)),
                 ("home.menu.entry1", lambda: c.scene() == "profile"),
                 ("home.menu", lambda: self.shown(c, "home.menu.entry1")))
        while c.scene() != "profile":
            check(time.monotonic() < deadline, "home never led to the profile screen")
            self.dismiss_alerts(c, win)
            ids = self.ids(c)
            for target, done in steps:
                obj = self.shown(c, target) if target in ids else None
                if obj:
                    win.click_object(obj)
                    poll(done, 2)
                    break
            else:
                time.sleep(0.1)
        self.dismiss_alerts(c, win)

    def walk_window(self, c, win):
        self.member = registered_id(requests_in(self.service_log))
        check(self.member, "the service registered nobody")
        wait_until("home", lambda: c.scene() == "home", 10)

        # profile: name, phone and e-mail, saved in one update.
        self.open_profile(c, win)
        got = self.type_into(c, win, "profile.field", NAME, click="profile.edit.name")
        check(got == NAME, "the name field holds %r after typing %r" % (got, NAME))
        self.shot("profile-1-name-typed")
        win.key("Return")
        wait_until("the shown name", lambda: (self.shown(c, "profile.name") or {})
                   .get("text") == NAME, 5)
        got = self.type_into(c, win, "profile.field", PHONE_TYPED, click="profile.edit.phone")
        check(got == PHONE_KEPT, "typing %s into the phone left %r" % (PHONE_TYPED, got))
        win.key("Return")
        got = self.type_into(c, win, "profile.field", EMAIL, click="profile.edit.email")
        check(got == EMAIL, "the e-mail field holds %r" % got)
        win.key("Return")
        self.shot("profile-2-edited")
        self.click_id(c, win, "profile.save")
        wait_until("home after the save", lambda: c.scene() == "home", 15)
        stored = self.stored("Users_Info", ("User_Name", "User_Phone", "User_Email"))
        check(stored == (NAME, PHONE_KEPT, EMAIL), "the service holds %r" % (stored,))

        # myprofile: a free-text row in Arabic and a numeric row against its byte limit.
        self.open_profile(c, win)
        self.click_id(c, win, "profile.details")
        wait_until("the details screen", lambda: c.scene() == "myprofile", 10)
        wait_until("the notice alert", lambda: c.alert(), 10)
        self.dismiss_alerts(c, win)
        for column, typed, kept in (("User_Job", JOB, JOB),
                                    ("User_Height", HEIGHT_TYPED, HEIGHT_KEPT)):
            edit = "myprofile.row.%s.edit" % column
            wait_until("the rows", lambda: any(i.startswith("myprofile.row.")
                                               for i in self.ids(c)), 15)
            self.scroll_to(c, win, edit)
            got = self.type_into(c, win, "myprofile.box", typed, click=edit)
            check(got == kept, "the %s box holds %r after typing %r" % (column, got, typed))
            self.shot("myprofile-%s-typed" % column)
            self.click_id(c, win, "myprofile.save")
            wait_until("%s stored" % column,
                       lambda: self.stored("Users_Info", (column,)) == (kept,), 15)
        self.click_id(c, win, "myprofile.back")
        wait_until("home", lambda: c.scene() == "home", 10)

        # interestedin: through the steps to the range page, four numbers typed, saved.
        self.open_profile(c, win)
        self.click_id(c, win, "profile.preferences")
        wait_until("the preferences screen", lambda: c.scene() == "interestedin", 10)
        for _ in range(40):
            if self.field(c, "interestedin.range1"):
                break
            step = (self.shown(c, "interestedin.step") or {}).get("text")
            self.click_id(c, win, "interestedin.next")
            wait_until("the next step", lambda: self.field(c, "interestedin.range1") or
                       (self.shown(c, "interestedin.step") or {}).get("text") != step, 5)
        check(self.field(c, "interestedin.range1"), "Next never led to the range page")
        for k, value in enumerate(RANGES, start=1):
            got = self.type_into(c, win, "interestedin.range%d" % k, value)
            check(got == value, "range %d holds %r after typing %r" % (k, got, value))
        self.shot("interestedin-ranges-typed")
        self.click_id(c, win, "interestedin.save")
        wait_until("profile after the save", lambda: c.scene() == "profile", 15)
        columns = ("User_Height1", "User_Height2", "User_Weight1", "User_Weight2")
        stored = self.stored("Users_Info2", columns)
        check(stored == RANGES, "the service holds the ranges %r" % (stored,))
        print("typed in the real window and stored: %s, %s, %s; %s, %s; ranges %s"
              % (NAME, PHONE_KEPT, EMAIL, JOB, HEIGHT_KEPT, "/".join(RANGES)))


if __name__ == "__main__":
    sys.exit(run_against_service(ProfileFields, SHOTS_ARGUMENT))
