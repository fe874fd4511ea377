#!/usr/bin/env python3
"""A chat between a member in the browser app and a member in the Qt app, through the real
velk-service (tokens required): A, the Qt app in English, writes a text, an emote, a voice note
and a photo; B, the browser app in Arabic in headless chromium with a phone's profile, opens the
thread and shows them all (the media downloaded into its file system), then answers with the
same four kinds: the voice note from the microphone (chromium's fake capture device playing a
generated tone), the photo from the page's viewfinder (chromium's fake camera). A then shows
B's four. Both chat logs hold every row, and every request was accepted.

Usage: chat_web_test.py --app PATH --service PATH --config INI --walker PATH --page DIR
                        [--keep]
Exit status 0 passed, 1 failed, 77 skipped (no page built or no chromium).
"""
import json
import os
import sys
import time

import web_page  # first: it puts tests/e2e on the module path
from bridge import ControlBridge
import chat_real_service_test as chat
from e2e_common import check, load_walker, wait_until
from profile_real_service_test import png
import real_service_test as real

DOCS, TEMP = "/velk/documents", "/velk/tmp"


class BrowserMember(chat.Member):
    """A member whose app runs in the browser; its folders are the page's file system."""

    def start(self):
        run = self.run
        self.browser = web_page.open_app(os.path.join(run.work, self.name + "-chromium.log"),
                                         run.url, ["--use-file-for-fake-audio-capture=%s" % run.wav])
        self.browser.call("Page.setInterceptFileChooserDialog", enabled=True)
        self.bridge = ControlBridge(self.browser)
        self.bridge.pick_file = run.png
        _, seen = run.walker.walk(self.bridge.port, os.path.join(run.work, "screens-" + self.name),
                                  language=self.language, timeout=30, gender=self.gender,
                                  log=lambda m: print("%s: %s" % (self.name, m)))
        check(seen[-1:] == ["home"], "%s's start went %s" % (self.name, " -> ".join(seen)))
        self.id = self.read(DOCS + "/cred.velk")
        check(self.id, "the browser app stored no member id")
        self.control = run.walker.Control(self.bridge.port, timeout=60)

    def read(self, path):
        with self.bridge.lock if getattr(self, "bridge", None) else _nolock():
            if getattr(self, "bridge", None):
                self.bridge.answer_choosers()  # a chooser may be open while the test waits
            return self.browser.evaluate(
                "(function(){try{return FS.readFile(%s,{encoding:'utf8'})}catch(e){return null}})()"
                % json.dumps(path))

    def exists(self, path):
        with self.bridge.lock:
            return self.browser.evaluate("FS.analyzePath(%s).exists" % json.dumps(path))

    def head(self, path, n):
        with self.bridge.lock:
            return bytes(self.browser.evaluate(
                "Array.from(FS.readFile(%s).subarray(0,%d))" % (json.dumps(path), n)))

    def write_conversation(self, other):
        with self.bridge.lock:
            self.browser.evaluate(
                "(function(){try{FS.mkdir('%s/messages')}catch(e){};FS.writeFile('%s/messages/%s"
                ".chat.velk','[]');return true})()" % (DOCS, DOCS, other.id))

    def log_rows(self, other):
        text = self.read("%s/messages/%s.chat.velk" % (DOCS, other.id))
        return json.loads(text) if text else []

    def shows_all_kinds(self, other, sent):
        text, emote, voice, photo = sent
        wanted = {"messages.emote." + emote["the_Msg"], "messages.voice." + voice["the_Msg"],
                  "messages.photo." + photo["the_Msg"]}
        wait_until("%s: %s's four messages on screen" % (self.name, other.name),
                   lambda: wanted <= self.ids() and "Hello from " + other.name in self.texts(),
                   20)
        for row in (voice, photo):
            check(self.exists("%s/chat-media/%s" % (TEMP, row["the_Msg"])),
                  "%s did not download %s" % (self.name, row["the_Msg"]))
        head = self.head("%s/chat-media/%s" % (TEMP, voice["the_Msg"]), 12)
        check(head[:4] == b"RIFF" and head[8:] == b"WAVE", "the voice note is no WAV")
        received = [r for r in self.log_rows(other) if r.get("ID") != "0"]
        check([str(r.get("Msg_Type")) for r in received][-4:] == ["1", "4", "3", "2"],
              "%s's log holds %s's rows %s" % (self.name, other.name, received))

    def took_photo_in_viewfinder(self, row):
        """The photo came from the page's viewfinder (chromium's fake camera), not a chooser,
        and was stored as a camera's JPEG at the picture's own size."""
        check(self.bridge.viewfinder_photos == 1, "%d photos from the viewfinder, not 1"
              % self.bridge.viewfinder_photos)
        captured = "%s/%s" % (TEMP, row["the_Msg"].replace("_sent2_", "_sent_"))
        with self.bridge.lock:
            size = self.browser.evaluate(
                "createImageBitmap(new Blob([FS.readFile(%s)],{type:'image/jpeg'}))"
                ".then(function(b){return [b.width,b.height]})" % json.dumps(captured))
        check(self.head(captured, 3) == b"\xff\xd8\xff", "the captured photo is no JPEG")
        check(size != [320, 240] and size[0] > 0, "the captured photo is %s" % size)

    def stop(self):
        if self.control:
            self.control.close()
        self.control = None
        if getattr(self, "bridge", None):
            self.bridge.close()
        if getattr(self, "browser", None):
            self.browser.close()
        self.bridge = self.browser = None


class _nolock:
    def __enter__(self):
        return self

    def __exit__(self, *a):
        return False


class ChatWebRun(real.Run):
    def run(self):
        _, self.url = web_page.serve_page(self, self.args.page)
        self.walker = load_walker(self.args.walker)
        self.wav = os.path.join(self.work, "heard.wav")
        self.photo = os.path.join(self.work, "photo.ppm")
        self.png = os.path.join(self.work, "photo.png")
        chat.write_tone_wav(self.wav, seconds=3.0, rate=48000)
        chat.write_photo(self.photo)
        with open(self.png, "wb") as f:
            f.write(png(320, 240, (40, 120, 200)))
        a = chat.Member(self, "a", "e2e-chat-a", "gb")
        b = BrowserMember(self, "b", "", "sa")
        self.members = [a, b]
        a.start()
        b.start()
        check(a.id != b.id, "the two apps share member %s" % a.id)
        os.makedirs(os.path.join(a.docs, "messages"), exist_ok=True)
        with open(os.path.join(a.docs, "messages", b.id + ".chat.velk"), "w") as f:
            f.write("[]")
        b.write_conversation(a)

        a.open_thread(b)
        from_a = a.send_all_kinds(b)
        b.open_thread(a)
        b.shows_all_kinds(a, from_a)
        from_b = b.send_all_kinds(a)
        b.took_photo_in_viewfinder(from_b[3])
        b.screenshots()
        a.open_thread(b)
        a.shows_all_kinds(b, from_b)
        for me, other in ((a, b), (b, a)):
            check(len(me.log_rows(other)) == 8, "%s's log holds %d rows, not 8"
                  % (me.name, len(me.log_rows(other))))
        a.stop()
        b.stop()
        time.sleep(0.3)
        real.check_all_accepted(real.requests_in(self.service_log), "the chat")
        print("the Qt app's member %s and the browser's member %s exchanged a text, an emote, "
              "a voice note and a photo each" % (a.id, b.id))
        return 0

    # On a failure (web_page.main): each browser's console, and the logs without the
    # upload polls and the preflights, which would hide the lines that matter.
    quiet_log_lines = ("GET /upload/", "OPTIONS ")
    log_chars = 3000

    def failure_notes(self):
        return ["--- %s's console ---\n%s" % (m.name, "\n".join(m.browser.console()[-30:]))
                for m in getattr(self, "members", [])
                if isinstance(m, BrowserMember) and getattr(m, "browser", None)]

    def close(self):
        for m in getattr(self, "members", []):
            try:
                m.stop() if isinstance(m, BrowserMember) else None
            except Exception:  # noqa: BLE001 - closing after a failure
                pass
            if getattr(m, "control", None):
                m.control.close()
            chat.stop(getattr(m, "proc", None))
        super().close()


if __name__ == "__main__":
    sys.exit(web_page.main(ChatWebRun, ("--app", "--service", "--config", "--walker", "--page")))
