#!/usr/bin/env python3
"""End to end on home against the real velk-service with its demo data: sign in, see the
member list, open a profile and add the member to the favourites, send a quick message that
the other member's unread count then sees, and block a member who then leaves the list. Every
request the app made must have been accepted by the service.

Usage: home_real_service_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
Exit status 0 passed, 1 failed.
"""
import os
import re
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import check, load_walker, run_against_service, wait_until  # noqa: E402,E501
from real_service_test import Run, check_all_accepted, requests_in  # noqa: E402

CARD = re.compile(r"^home\.card\.(\d+)$")


def unread_of(data, member):
    """The member's unread count as the service's store holds it. Asking the web service would
    need that member's sign-in token, and the recipient is a demo member with no app."""
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(data, "velk.sqlite3"), uri=True)
    try:
        return db.execute("select count(*) from User_Messages where Status=1 and User_ID=?",
                          (int(member),)).fetchone()[0]
    finally:
        db.close()


class HomeRun(Run):
    def dismiss_alerts(self, c):
        while c.alert():
            c.ok(op="press", button=0)
            time.sleep(0.1)

    def ids(self, c):
        return {o.get("id", "") for o in c.tree()}

    def cards(self, c):
        return [m.group(1) for m in map(CARD.match, sorted(self.ids(c))) if m]

    def tap(self, c, ident):
        self.dismiss_alerts(c)
        c.ok(op="tap", id=ident)

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            settings = self.start_service(f.read())
        walker = load_walker(self.args.walker)
        port, docs = self.start_app("first")
        walker.walk(port, os.path.join(self.work, "screens"), language="gb", gender="male",
                    timeout=30, log=lambda m: print("walk: " + m))
        c = walker.Control(port)
        try:
            self.dismiss_alerts(c)
            members = wait_until("member cards on home", lambda: self.cards(c), 20)
            print("cards: %s" % members)
            check(len(members) >= 2, "home shows fewer than two cards: %s" % members)

            # The profile page, and a favourite from it.
            first = members[0]
            self.tap(c, "home.card.%s.profile" % first)
            wait_until("the profile page", lambda: "home.profile" in self.ids(c), 10)
            self.tap(c, "home.profile.fav.add")
            wait_until("the favourite alert", lambda: c.alert(), 5)
            self.dismiss_alerts(c)
            self.tap(c, "home.back")
            wait_until("the list again", lambda: "home.profile" not in self.ids(c), 5)

            # A quick message to the first member whose card takes one and who accepts it.
            sent_to = None
            for member in members:
                if "home.card.%s.message" % member not in self.ids(c):
                    continue
                before = unread_of(self.data, member)
                self.tap(c, "home.card.%s.message" % member)
                c.ok(op="type", field="home.msgbox.text", text="Hello from the e2e walk")
                self.tap(c, "home.msgbox.ok")
                wait_until("the message alert", lambda: c.alert(), 10)
                self.dismiss_alerts(c)
                if os.path.exists(os.path.join(docs, "messages", member + ".chat.velk")):
                    check(unread_of(self.data, member) == before + 1,
                          "the recipient's unread count did not grow")
                    sent_to = member
                    break
                time.sleep(1)
            check(sent_to, "no member accepted a quick message")

            # Block the last member: the reloaded list leaves them out.
            blocked = self.cards(c)[-1]
            self.tap(c, "home.card.%s.block" % blocked)
            wait_until("the block question", lambda: c.alert(), 5)
            c.ok(op="press", button=0)
            time.sleep(0.3)
            self.dismiss_alerts(c)
            wait_until("the list without the blocked member",
                       lambda: self.cards(c) and blocked not in self.cards(c), 15)
        finally:
            c.close()
        self.stop_app()
        check_all_accepted(requests_in(self.service_log), "home walk")
        print("home walk passed: favourite %s, message to %s, blocked %s"
              % (first, sent_to, blocked))


def main():
    return run_against_service(HomeRun)


if __name__ == "__main__":
    sys.exit(main())
