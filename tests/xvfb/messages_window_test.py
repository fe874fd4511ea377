#!/usr/bin/env python3
"""The messages screen in the real window under Xvfb, against velk-service, with two members
on two private X servers: A in English, B in Arabic. B opens the thread with A, types an Arabic
text into the window's message box and sends it; B also invites A to a video room through the
web service, with B's own token. A opens the thread from the unread list: B's text stands on
the left marked "New" and the invitation alert shows, its first button on the left. A types an
English text and sends it: its echo stands on the right at once. A opens the emote picker. B's
thread, mirrored as a right-to-left screen, then fetches A's text, on the right, with B's own
on the left and Arabic laid out right to left. A then invites B, with A's own token: B's open thread fetches the invitation within
its poll cycle and the alert shows in Arabic, laid out right to left (the first button on the
right, as the control's "alertLayout" reports where each text is drawn), every text inside the
window; B declines it with Escape and nothing is opened. B opens the emote picker: it hides the
thread and its thumbnails stand inside it. A screenshot of each step.

Usage: messages_window_test.py --app PATH --service PATH --config INI --walker PATH
                               [--shots DIR] [--keep]
Exit status 0 passed, 1 failed.
"""
import json
import os
import re
import sys
import time

from window_run import (SHOTS_ARGUMENT, WindowRun, check, load_walker, run_against_service,
                        wait_until)
from e2e_common import stop
from chat_real_service_test import Member, write_photo, write_tone_wav
from favourites_settings_test import post
from xvfb_common import Window, XServer

ENGLISH = "Shall we meet for coffee on Friday?"
ARABIC = "مرحبا، كيف حالك اليوم؟"
ROOM = "velkroom42"
ROOM_B = "velkroom43"
ARABIC_LETTER = re.compile("[\u0600-\u06ff]")
PICK = re.compile(r"^messages\.pick\.\d+$")


def texts(c):
    return [o for o in c.tree() if o.get("kind") == "text"]


def text_object(c, text):
    return next((o for o in texts(c) if o.get("text") == text), None)


class MessagesWindow(WindowRun):
    def click_id(self, c, win, ident, limit=15):
        win.click_object(wait_until(ident + " in sight", lambda: self.shown(c, ident), limit))

    def open_thread(self, c, win, other, stored):
        """From home to the thread with `other`: its row in the unread list, or in the stored
        list after the list button (`stored`)."""
        self.dismiss_alerts(c, win)
        self.click_id(c, win, "home.newmessages")
        wait_until("the messages screen", lambda: c.scene() == "messages", 10)
        if stored:
            self.click_id(c, win, "messages.listButton")
        # The demo members' unread rows may come first: the wheel brings the row into sight.
        row = "messages.row." + other
        wait_until("the list", lambda: any(i.startswith("messages.row.") for i in self.ids(c)),
                   10)
        for _ in range(30):
            if self.shown(c, row):
                break
            win.wheel(540, 1200, 1)
            time.sleep(0.2)
        self.click_id(c, win, row, 2)
        wait_until("the thread", lambda: self.shown(c, "messages.send"), 10)

    def box(self, c):
        return next((f for f in c.ok(op="fields")["fields"] if f["id"] == "messages.box"), None)

    def send_typed(self, c, win, text, shot):
        """Clicks into the message box, types `text`, calls `shot` (the screenshot of the box
        with the typed text), clicks send; the echo row's text object once it is drawn."""
        box = wait_until("the message box", lambda: self.box(c), 5)
        win.click(box["x"] + box["w"] / 2, box["y"] + box["h"] / 2)
        wait_until("focus in the message box", lambda: self.box(c)["focused"], 5)
        win.type(text)
        wait_until("the typed text in the box", lambda: self.box(c)["text"] == text, 5)
        shot()
        self.click_id(c, win, "messages.send")
        return wait_until("the echo of %r" % text, lambda: text_object(c, text), 10)

    def check_sides(self, c, own, others, what, mirrored=False):
        """Own text right of the middle, the other member's left of it (the other way round in a
        mirrored, right-to-left thread), both wholly inside."""
        mine, theirs = text_object(c, own), text_object(c, others)
        check(mine and theirs, "%s: both texts drawn" % what)
        middle = 540
        left, right = (mine, theirs) if mirrored else (theirs, mine)
        check(left["x"] + left["w"] / 2 < middle < right["x"] + right["w"] / 2,
              "%s: the other member's text at x %.0f, the own one at x %.0f"
              % (what, theirs["x"], mine["x"]))
        for o in (mine, theirs):
            check(o["x"] >= 0 and o["x"] + o["w"] <= 1080, "%s: %r is cut" % (what, o["text"]))

    def shot_b(self, name):
        """B's window as a person sees it now."""
        time.sleep(0.3)  # the last frame reaches the X server
        return self.x2.screenshot(os.path.join(self.shots, name + ".png"))

    def walk_window(self, c, win):
        self.wav = os.path.join(self.work, "heard.wav")
        self.photo = os.path.join(self.work, "photo.ppm")
        write_tone_wav(self.wav, seconds=0.1)
        write_photo(self.photo, 16, 16)
        with open(os.path.join(self.docs, "cred.velk"), encoding="utf-8") as f:
            a = f.read()
        self.walker = load_walker(self.args.walker)
        self.x2 = XServer()
        b = Member(self, "b", "xvfb-messages-b", "sa", gender="male", env=self.x2.env)
        self.members = [b]
        b.start()
        bwin = Window(self.x2, b.proc.pid)
        # B knows A from a stored conversation, as after an earlier quick message.
        os.makedirs(os.path.join(b.docs, "messages"), exist_ok=True)
        with open(os.path.join(b.docs, "messages", a + ".chat.velk"), "w") as f:
            f.write("[]")

        self.open_thread(b.control, bwin, a, stored=True)
        self.send_typed(b.control, bwin, ARABIC, lambda: self.shot_b("messages-0-arabic-typed"))
        with open(os.path.join(b.docs, "token.velk"), encoding="utf-8") as f:
            token = f.read().strip()
        reply = post(self.settings, "insertMsg", "I_U_C", "%s#%s#%s#6" % (b.id, a, ROOM),
                     "sealService", token)
        check(str((reply or [{}])[0].get("F1")) == "1", "the invitation was refused: %r" % reply)

        # A: B's text and the invitation come with the fetch of the thread.
        self.open_thread(c, win, b.id, stored=False)
        alert = wait_until("the invitation alert", c.alert, 10)
        self.shot("messages-1-invitation")
        self.check_alert(c, alert, right_to_left=False)
        win.key("Escape")  # declined: no browser opens here
        wait_until("the alert to close", lambda: not c.alert(), 5)
        with open(os.path.join(self.docs, "messages", b.id + ".chat.velk"),
                  encoding="utf-8") as f:
            stored = json.load(f)
        check([str(r.get("Msg_Type")) for r in stored] == ["1", "6"] and
              stored[1].get("the_Msg") == ROOM, "A's chat log holds %r" % stored)
        check(any(o.get("text") == "New" for o in texts(c)), "B's text is not marked New")
        self.send_typed(c, win, ENGLISH, lambda: None)
        self.shot("messages-2-english-thread")
        self.check_sides(c, ENGLISH, ARABIC, "A's thread")

        self.click_id(c, win, "messages.emoteButton")
        wait_until("the emote picker", lambda: self.shown(c, "messages.pick.1"), 5)
        self.shot("messages-3-emote-picker")
        check(not self.shown(c, "messages.thread"), "the picker shows over the thread")
        self.check_picker(c, "A's picker")

        # B: the poll cycle brings A's text into the open thread.
        wait_until("A's text in B's thread", lambda: text_object(b.control, ENGLISH), 20)
        time.sleep(0.6)  # the scroll to the bottom
        self.shot_b("messages-4-arabic-thread")
        self.check_sides(b.control, ARABIC, ENGLISH, "B's thread", mirrored=True)

        # A invites B, with A's own token: B's open thread fetches it within its poll cycle.
        with open(os.path.join(self.docs, "token.velk"), encoding="utf-8") as f:
            token = f.read().strip()
        reply = post(self.settings, "insertMsg", "I_U_C", "%s#%s#%s#6" % (a, b.id, ROOM_B),
                     "sealService", token)
        check(str((reply or [{}])[0].get("F1")) == "1", "A's invitation was refused: %r" % reply)
        alert = wait_until("the invitation alert in B's thread", b.control.alert, 15)
        self.shot_b("messages-5-arabic-invitation")
        for text in [alert["title"], alert["message"]] + alert["buttons"]:
            check(ARABIC_LETTER.search(text), "B's alert text %r is not in Arabic" % text)
        self.check_alert(b.control, alert, right_to_left=True)
        links = b.control.ok(op="opened")["links"]
        bwin.key("Escape")  # declined
        wait_until("B's alert to close", lambda: not b.control.alert(), 5)
        check(b.control.ok(op="opened")["links"] == links, "declining opened a link")
        with open(os.path.join(b.docs, "messages", a + ".chat.velk"), encoding="utf-8") as f:
            stored = json.load(f)
        check(stored and str(stored[-1].get("Msg_Type")) == "6" and
              stored[-1].get("the_Msg") == ROOM_B, "B's chat log holds %r" % stored)

        self.click_id(b.control, bwin, "messages.emoteButton")
        wait_until("B's emote picker", lambda: self.shown(b.control, "messages.pick.1"), 5)
        self.shot_b("messages-6-arabic-emote-picker")
        check(not self.shown(b.control, "messages.thread"), "B's picker shows over the thread")
        self.check_picker(b.control, "B's picker")
        b.stop()
        print("members %s (English) and %s (Arabic) wrote in the real window; the invitation "
              "alert and the emote picker showed on both sides" % (a, b.id))

    def check_picker(self, c, what):
        """The thumbnails in sight stand wholly inside the picker's width, the picker inside
        the window; only its scrolling clips them, at its top and bottom edges."""
        tree = c.tree()
        panel = next((o for o in tree if o.get("id") == "messages.picker"), None)
        check(panel and panel["x"] >= 0 and panel["x"] + panel["w"] <= 1080,
              "%s is not inside the window: %r" % (what, panel))
        picks = [o for o in tree if PICK.match(o.get("id", ""))]
        check(picks, "%s shows no thumbnails" % what)
        for o in picks:
            check(panel["x"] <= o["x"] and o["x"] + o["w"] <= panel["x"] + panel["w"],
                  "%s cuts thumbnail %s: %r" % (what, o["id"], o))
        first = min(o["y"] for o in picks)
        check(first >= panel["y"], "%s's first row is cut at the top" % what)

    def check_alert(self, c, alert, right_to_left):
        """Two buttons, every text wholly inside the window, the first button on the left, or
        on the right when laid out right to left."""
        check(len(alert.get("buttons", [])) == 2, "the invitation alert is %r" % alert)
        layout = c.ok(op="alertLayout")["layout"]
        check(layout and layout["rightToLeft"] == right_to_left,
              "the alert's direction is wrong: %r" % layout)
        for t in layout["texts"]:
            check(t["w"] > 0 and t["x"] >= 0 and t["x"] + t["w"] <= 1080,
                  "the alert's %s %r is cut: x %.0f, w %.0f" % (t["role"], t["text"], t["x"],
                                                               t["w"]))
        buttons = [t for t in layout["texts"] if t["role"] == "button"]
        left, right = (buttons[1], buttons[0]) if right_to_left else (buttons[0], buttons[1])
        check([t["text"] for t in buttons] == alert["buttons"] and
              left["x"] + left["w"] < right["x"],
              "the first button is not on the %s: %r" % ("right" if right_to_left else "left",
                                                         buttons))

    def close(self):
        for m in getattr(self, "members", []):
            if m.control:
                m.control.close()
            stop(m.proc)
        if getattr(self, "x2", None):
            self.x2.stop()
        super().close()


if __name__ == "__main__":
    sys.exit(run_against_service(MessagesWindow, SHOTS_ARGUMENT))
