#!/usr/bin/env python3
"""End to end: two app instances (own documents folders and device ids) chat through the real
velk-service. Each has a camera that takes a generated image and a microphone that hears a
generated WAV. A writes to B a text, an emote, a voice note and a photo; B opens the thread and
shows them all (the media downloaded), then answers with the same four kinds, which A then
shows. Both chat logs hold every row, and every request was accepted by the service.

Usage: chat_real_service_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
       [--tokens required|optional]
Exit status 0 passed, 1 failed.
"""
import json
import math
import os
import struct
import sys
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import check, control_port, launch_app, load_walker, run_against_service, stop, wait_until  # noqa: E402,E501
from real_service_test import Run, check_all_accepted, requests_in  # noqa: E402

EMOTE = "6"  # one of the two-second emotes


def write_tone_wav(path, seconds=1.0, rate=16000):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * 440 * i / rate)))
                               for i in range(int(seconds * rate))))


def write_photo(path, width=320, height=240):
    """A colour gradient as a binary PPM, which the app's image reader takes like any photo."""
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            rows += bytes((x * 255 // width, y * 255 // height, 128))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rows))


class Member:
    """One member's app instance. `env` given, the app opens its real window on the display
    that env names (an Xvfb test); otherwise it runs headless. `gender` defaults to male for
    "a" and female for any other name."""

    def __init__(self, run, name, device, language, gender=None, env=None):
        self.run, self.name, self.device, self.language = run, name, device, language
        self.gender = gender or ("male" if name == "a" else "female")
        self.env = env
        self.docs = os.path.join(run.work, name, "documents")
        self.temp = os.path.join(run.work, name, "temp")
        self.proc = self.control = None
        self.id = None

    def start(self):
        log = os.path.join(self.run.work, "%s-%d.log" % (self.name, len(self.run.logs)))
        self.proc = launch_app(
            self.run.args.app, log,
            ["--documents", self.docs, "--temp", self.temp, "--config", self.run.ini,
             "--device-id", self.device, "--model", "E2E " + self.name, "--platform", "linux",
             "--camera-image", self.run.photo, "--microphone", self.run.wav],
            headless=self.env is None, env=self.env)
        self.run.logs.append(log)
        port = control_port(self.proc, log, "%s's control port" % self.name)
        _, seen = self.run.walker.walk(port, os.path.join(self.run.work, "screens-" + self.name),
                                       language=self.language, timeout=30,
                                       gender=self.gender,
                                       log=lambda m: print("%s: %s" % (self.name, m)))
        check(seen[-1:] == ["home"], "%s's start went %s" % (self.name, " -> ".join(seen)))
        with open(os.path.join(self.docs, "cred.velk"), encoding="utf-8") as f:
            self.id = f.read()
        self.control = self.run.walker.Control(port)

    def screenshots(self):
        """The thread at its end and half a screen up, for a person to look at (--keep)."""
        time.sleep(0.8)  # the scroll to the bottom
        for what, drag in (("end", 0), ("earlier", 700), ("start", 3000)):
            if drag:
                self.control.ok(op="drag", x=540, y=900, dx=0, dy=drag)
                time.sleep(0.3)
            path = os.path.join(self.run.work, "chat-%s-%s.png" % (self.name, what))
            self.control.ok(op="screenshot", path=path)

    def stop(self):
        if self.control:
            self.control.close()
        self.control = None
        check(stop(self.proc) == 0, "%s's app did not exit cleanly" % self.name)
        self.proc = None

    # --- driving the app ---
    def ids(self):
        return {o.get("id", "") for o in self.control.tree()}

    def texts(self):
        return {o.get("text", "") for o in self.control.tree() if o.get("kind") == "text"}

    def dismiss_alerts(self):
        while self.control.alert():
            self.control.ok(op="press", button=0)
            time.sleep(0.1)

    def tap(self, ident):
        self.control.ok(op="tap", id=ident)

    def wait_id(self, ident, what, timeout=15):
        return wait_until("%s: %s" % (self.name, what), lambda: ident in self.ids(), timeout)

    def log_rows(self, other):
        path = os.path.join(self.docs, "messages", other.id + ".chat.velk")
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def open_thread(self, other):
        """From home or the list: the stored list, then the other member's row."""
        self.dismiss_alerts()
        if self.control.scene() == "home":
            self.tap("home.newmessages")
            wait_until(self.name + ": the messages screen",
                       lambda: self.control.scene() == "messages", 10)
        elif "messages.back" in self.ids() and "messages.listButton" not in self.ids():
            self.tap("messages.back")
        self.wait_id("messages.listButton", "the list button")
        self.tap("messages.listButton")
        self.wait_id("messages.row." + other.id, "the row of " + other.name)
        self.tap("messages.row." + other.id)
        self.wait_id("messages.send", "the thread's send control")

    def send_all_kinds(self, other):
        """Text, emote, voice note, photo; each waits for its echo in the chat log."""
        def sent(count, what):
            wait_until("%s: the %s in the log" % (self.name, what),
                       lambda: len([r for r in self.log_rows(other) if r.get("ID") == "0"])
                       >= count, 20)
            self.wait_id("messages.send", "the controls back after the " + what)

        own = len([r for r in self.log_rows(other) if r.get("ID") == "0"])
        self.control.ok(op="type", field="messages.box", text="Hello from " + self.name)
        self.tap("messages.send")
        sent(own + 1, "text")
        self.tap("messages.emoteButton")
        self.wait_id("messages.pick." + EMOTE, "the emote picker")
        self.control.ok(op="screenshot", path=os.path.join(self.run.work,
                                                           "chat-%s-picker.png" % self.name))
        self.tap("messages.pick." + EMOTE)
        sent(own + 2, "emote")
        self.wait_id("messages.thread", "the thread after the emote", 10)
        self.tap("messages.record")
        wait_until(self.name + ": the recording question", self.control.alert, 5)
        self.control.ok(op="press", button=0)
        self.wait_id("messages.countdown", "the countdown")
        time.sleep(2)
        self.tap("messages.stop")
        sent(own + 3, "voice note")
        self.tap("messages.camera")
        sent(own + 4, "photo")
        mine = [r for r in self.log_rows(other) if r.get("ID") == "0"][-4:]
        check([r["Msg_Type"] for r in mine] == ["1", "4", "3", "2"],
              "%s's log holds the kinds %s" % (self.name, [r["Msg_Type"] for r in mine]))
        return mine

    def shows_all_kinds(self, other, sent):
        text, emote, voice, photo = sent
        wanted = {"messages.emote." + emote["the_Msg"], "messages.voice." + voice["the_Msg"],
                  "messages.photo." + photo["the_Msg"]}
        wait_until("%s: %s's four messages on screen" % (self.name, other.name),
                   lambda: wanted <= self.ids() and "Hello from " + other.name in self.texts(),
                   20)
        # Another member's media go into a folder of their own, apart from the photo cache.
        received = os.path.join(self.temp, "chat-media")
        for row in (voice, photo):
            path = os.path.join(received, row["the_Msg"])
            check(os.path.exists(path), "%s did not download %s" % (self.name, row["the_Msg"]))
        with open(os.path.join(received, voice["the_Msg"]), "rb") as f:
            head = f.read(12)
        check(head[:4] == b"RIFF" and head[8:] == b"WAVE", "the voice note is no WAV")
        received = [r for r in self.log_rows(other) if r.get("ID") != "0"]
        check([str(r.get("Msg_Type")) for r in received][-4:] == ["1", "4", "3", "2"],
              "%s's log holds %s's rows %s" % (self.name, other.name, received))


class ChatRun(Run):
    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            text = f.read()
        # The service's own [server] setting: the shipped default (required) or optional.
        if self.args.tokens:
            text += "\n[server]\ntokens = %s\n" % self.args.tokens
        self.start_service(text)
        self.walker = load_walker(self.args.walker)
        self.wav = os.path.join(self.work, "heard.wav")
        self.photo = os.path.join(self.work, "photo.ppm")
        write_tone_wav(self.wav)
        write_photo(self.photo)
        # A in English, B in Arabic, laid out right to left.
        a, b = Member(self, "a", "e2e-chat-a", "gb"), Member(self, "b", "e2e-chat-b", "sa")
        self.members = [a, b]
        started = time.monotonic()
        a.start()
        b.start()
        check(a.id != b.id, "the two devices share member %s" % a.id)
        # Each knows the other from a stored conversation, as after an earlier quick message.
        for me, other in ((a, b), (b, a)):
            os.makedirs(os.path.join(me.docs, "messages"), exist_ok=True)
            with open(os.path.join(me.docs, "messages", other.id + ".chat.velk"), "w") as f:
                f.write("[]")

        a.open_thread(b)
        from_a = a.send_all_kinds(b)
        b.open_thread(a)
        b.shows_all_kinds(a, from_a)
        from_b = b.send_all_kinds(a)
        b.screenshots()
        a.open_thread(b)  # back to the list and in again: the fetch brings B's rows
        a.shows_all_kinds(b, from_b)
        a.screenshots()
        for me, other in ((a, b), (b, a)):
            check(len(me.log_rows(other)) == 8, "%s's log holds %d rows, not 8"
                  % (me.name, len(me.log_rows(other))))
        took = time.monotonic() - started
        a.stop()
        b.stop()
        time.sleep(0.3)
        check_all_accepted(requests_in(self.service_log), "the chat")
        print("members %s and %s exchanged a text, an emote, a voice note and a photo each "
              "(%.1f s with both sign-ins)" % (a.id, b.id, took))
        return 0

    def close(self):
        for m in getattr(self, "members", []):
            if m.control:
                m.control.close()
            stop(m.proc)
        super().close()


def main():
    return run_against_service(ChatRun, [("--tokens", {"choices": ["required", "optional"],
                                                       "help": "[server] tokens of the service"})])


if __name__ == "__main__":
    sys.exit(main())
