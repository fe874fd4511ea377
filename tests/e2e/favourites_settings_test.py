#!/usr/bin/env python3
"""End to end against velk-service with its demo data: the favourites list and the account
settings of a member who has just registered (the demo gives the first registrant three
favourites).

Checked: the favourites screen lists the demo favourites; a favourite added on home appears
on it; a favourite who then blocks the member (signed in from the favourite's own device)
disappears; switching on "other gender only" leaves only the other gender on the next home
list; a deleted account is offered reactivation at the next start and comes back to home.
Every request the app made was accepted.

Usage: favourites_settings_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
"""
import json
import os
import sys
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import check, load_walker, run_against_service, wait_until  # noqa: E402,E501
import real_service_test as real  # noqa: E402

MENU_SETTINGS, MENU_FAVOURITES = 3, 4
# The demo's members sign in from these devices (service/demo).
DEMO_DEVICE = "demo-device-%s"
FEMALE_ICON, MALE_ICON = "images/home/female.png", "images/home/male.png"


def card_ids(objects, prefix):
    """Member ids of the cards shown, in order: objects named <prefix>.<id>.profile."""
    out = []
    for o in objects:
        parts = str(o.get("id", "")).split(".")
        if len(parts) == 4 and ".".join(parts[:2]) == prefix and parts[3] == "profile":
            out.append(parts[2])
    return out


class Session:
    def __init__(self, control):
        self.c = control

    def ids(self):
        return {o.get("id", "") for o in self.c.tree()}

    def tap(self, ident, limit=10):
        wait_until("a tap on %s" % ident,
                   lambda: self.c.request(op="tap", id=ident).get("ok"), limit)

    def scene(self, name, limit=15):
        wait_until("scene %r" % name, lambda: self.c.scene() == name, limit)

    def press(self, button, limit=10):
        """Presses a button of the alert that the last action brings; returns the alert."""
        shown = wait_until("an alert", lambda: self.c.alert(), limit)
        self.c.ok(op="press", button=button)
        return shown

    def menu(self, entry, scene):
        self.scene("home")
        self.tap("home.menu")
        self.tap("home.menu.entry%d" % entry)
        self.scene(scene)

    def cards(self, prefix, test, what, limit=15):
        def listed():
            ids = card_ids(self.c.tree(), prefix)
            return ids if test(ids) else None
        return wait_until(what, listed, limit)

    def checked(self, ident, limit=5):
        """Whether the check box is on, once it is shown (screens may fade in)."""
        def state():
            for o in self.c.tree():
                if o.get("id") == ident:
                    return [o.get("checked")]
            return None
        return wait_until("%s on the screen" % ident, state, limit)[0]

    def home_genders(self):
        """The gender icons of the home cards, once a list is drawn."""
        self.scene("home")
        self.cards("home.card", bool, "a home list")
        return [o.get("image") for o in self.c.tree()
                if str(o.get("id", "")).startswith("home.card.") and
                str(o.get("id", "")).endswith(".gender")]


def post(settings, method, field, value, seal, token=None):
    """One web-service request as an app sends it; returns the decoded reply."""
    headers = {"accept": "application/json", "Content-Type": "application/x-www-form-urlencoded"}
    if token:
        headers["Authorization"] = "Bearer " + token
    body = "%s=%s%s" % (field, value, settings[seal])
    request = urllib.request.Request(settings["mainURL1"] + method, data=body.encode("utf-8"),
                                     headers=headers)
    with urllib.request.urlopen(request, timeout=10) as reply:
        text = reply.read().decode("utf-8")
    decoded = json.loads(text)
    return json.loads(decoded) if isinstance(decoded, str) else decoded


def block_from_own_device(settings, blocker, member):
    """The favourite signs in from its own device and blocks the member, as its app would."""
    rows = post(settings, "getLoginData2", "Phone_UDIDs",
                "@_#_@".join([DEMO_DEVICE % blocker, "E2E Phone", "android", ""]), "sealLogin")
    check(rows and str(rows[0].get("C_User_ID", rows[0].get("User_ID", ""))) == str(blocker),
          "the demo device of %s signed in somebody else: %s" % (blocker, rows))
    token = rows[0].get("C_Token")
    check(token, "the favourite's sign-in brought no token")
    post(settings, "blockUserByUser", "U1_U2", "%s#%s" % (blocker, member), "sealService", token)


def run_checks(run, args):
    with open(args.config, encoding="utf-8") as f:
        settings = run.start_service(f.read())
    walker = load_walker(args.walker)
    # Announcements would interrupt each return to home; this device has seen them all.
    docs = os.path.join(run.work, "documents")
    os.makedirs(docs, exist_ok=True)
    with open(os.path.join(docs, "br.br"), "w", encoding="utf-8") as f:
        f.write("1000000")
    port, _ = run.start_app("first")
    walker.walk(port, os.path.join(run.work, "walk"), language="gb", gender="male", timeout=30,
                log=lambda m: None)
    s = Session(walker.Control(port))
    member = open(os.path.join(docs, "cred.velk"), encoding="utf-8").read()
    genders_before = s.home_genders()

    # The demo favourites, then one more from a profile page on home.
    s.menu(MENU_FAVOURITES, "fav")
    favourites = s.cards("fav.card", lambda ids: len(ids) >= 3, "the demo favourites")
    s.tap("fav.back")
    s.scene("home")
    listed = s.cards("home.card", lambda ids: set(ids) - set(favourites), "a home list")
    chosen = next(i for i in listed if i not in favourites)
    s.tap("home.card.%s.profile" % chosen)
    s.tap("home.profile.fav.add")
    s.press(0)
    s.tap("home.back")
    s.menu(MENU_FAVOURITES, "fav")
    s.cards("fav.card", lambda ids: chosen in ids, "the new favourite %s on fav" % chosen)

    # A favourite who blocks the member leaves the list at the next visit.
    blocker = favourites[0]
    block_from_own_device(settings, blocker, member)
    s.tap("fav.back")
    s.menu(MENU_FAVOURITES, "fav")
    after_block = s.cards("fav.card", lambda ids: ids and blocker not in ids,
                          "fav without %s, who blocked the member" % blocker)
    check(chosen in after_block, "the block also took %s off the list" % chosen)
    s.tap("fav.back")

    # A new member starts with other gender only: the first home list shows women only to this
    # man. Switched off, the next home list shows men too.
    check(genders_before and all(g == FEMALE_ICON for g in genders_before),
          "a new man's first home list shows %s" % genders_before)
    s.menu(MENU_SETTINGS, "settings")
    check(s.checked("settings.box.2"), "a new member starts with other gender only on")
    s.tap("settings.box.2")
    s.tap("settings.save")
    wait_until("the saved flags on the service", lambda: "settings_flags" in
               real.shapes(real.requests_in(run.service_log)), 10)
    # The spinner goes once the app has the service's answer and holds the flags itself.
    wait_until("the end of the save", lambda: "settings.spinner" not in s.ids(), 5)
    s.tap("settings.back")
    genders_after = s.home_genders()
    check(MALE_ICON in genders_after,
          "without other gender only the home list shows %s" % genders_after)

    # Deleting the account signs the member out: the sign-in that follows offers the
    # reactivation, and declining it leaves the choices on the screen.
    s.menu(MENU_SETTINGS, "settings")
    s.tap("settings.delete")
    s.press(0)
    wait_until("the deletion on the service", lambda: "delete_account" in
               real.shapes(real.requests_in(run.service_log)), 10)
    s.scene("login", 15)
    check(not os.path.exists(os.path.join(docs, "cred.velk")), "signed out after the deletion")
    s.press(1)  # not now
    wait_until("the choices after declining",
               lambda: {"login.reactivate", "login.exit"} <= s.ids(), 5)
    s.c.close()
    run.stop_app()
    deleted_at = len(real.requests_in(run.service_log))
    port, _ = run.start_app("later")
    s = Session(walker.Control(port))
    s.scene("login", 30)
    offer = s.press(0)  # reactivate
    s.scene("home", 15)
    s.c.close()
    run.stop_app()
    entries = real.requests_in(run.service_log)
    # Without a token the start's block check cannot act for the member: the service refuses
    # it and the device sign-in, which sees a block itself, decides. Nothing else may fail.
    expected = [e for e in entries[deleted_at:]
                if e["note"].startswith("GeneralSQL blocked_flag") and e["status"] == "401"]
    real.check_all_accepted([e for e in entries if e not in expected], "favourites and settings")
    check("reactivation" in real.shapes(entries), "the account was not reactivated")
    print("fav listed %s, gained %s, lost %s after the block; home genders %s then %s; the "
          "deleted account came back after %r" % (favourites, chosen, blocker,
                                                  sorted(set(genders_before)),
                                                  sorted(set(genders_after)),
                                                  offer.get("message")))
    return 0


class FavouritesRun(real.Run):
    def run(self):
        return run_checks(self, self.args)


if __name__ == "__main__":
    sys.exit(run_against_service(FavouritesRun))
