#!/usr/bin/env python3
"""The browser app on home and on the profile hub against the real velk-service (tokens
required), in headless chromium with a phone's profile: the member list scrolled by a real
touch drag on the canvas, a profile opened and the member added to the favourites, then on the
profile hub a name typed in Arabic into the real text field (the browser's own text input and
return key) and shown on the hub, and saved, and a photo picked from a file through the
browser's file chooser, drawn into the JPEG and uploaded. Every request must have been
accepted.

Usage: home_profile_web_test.py --service PATH --config INI --walker PATH --page DIR
                                [--shots DIR] [--keep]
Exit status 0 passed, 1 failed, 77 skipped (no page built or no chromium).
"""
import json
import os
import sys
import time
import urllib.request

import web_page  # noqa: E402 - first: it puts tests/e2e on the module path
from e2e_common import check, load_walker, wait_until  # noqa: E402
import first_start_web_test as web  # noqa: E402
from profile_real_service_test import ProfileRun, png  # noqa: E402
import real_service_test as real  # noqa: E402

ARABIC_NAME = "سامي القاسم"


class HomeProfileWebRun(web.WebRun, ProfileRun):
    def touch_drag(self, x, y0, y1, steps=8):
        """A finger's drag on the page in CSS pixels, as the phone's screen reports it."""
        b = self.browser
        b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y0}])
        for i in range(1, steps + 1):
            y = y0 + (y1 - y0) * i / steps
            b.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
            time.sleep(0.016)
        b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def file_chooser(self):
        """The file chooser the page opened, once the browser reports it."""
        self.browser.call("Runtime.evaluate", expression="1")  # reads pending events
        for e in self.browser.events:
            if e.get("method") == "Page.fileChooserOpened":
                return e["params"]
        return None

    def run(self):
        settings, url = web_page.serve_page(self, self.args.page)
        walker = load_walker(self.args.walker)
        port = self.open_page("home", url)
        shots = self.shots_dir("home-profile")
        os.makedirs(shots, exist_ok=True)
        walker.walk(port, os.path.join(shots, "walk"), language="gb", gender="male", timeout=30,
                    log=lambda m: print("walk: " + m))
        c = walker.Control(port, timeout=60)
        try:
            self.member = real.registered_id(real.requests_in(self.service_log))
            self.clear_way(c)
            members = wait_until("member cards on home", lambda: self.cards(c), 20)
            first = members[0]
            self.clear_way(c)
            y_before = self.obj(c, "home.card.%s" % first)["y"]
            self.touch_drag(206, 650, 300)
            time.sleep(0.8)  # the list settles
            moved = y_before - self.obj(c, "home.card.%s" % first)["y"]
            self.browser.screenshot(os.path.join(shots, "home-scrolled.png"))
            check(moved > 300, "a touch drag of 350 CSS pixels moved the list by %.0f canvas "
                  "units" % moved)
            self.touch_drag(206, 300, 800)
            time.sleep(0.8)
            check(self.obj(c, "home.card.%s" % first)["y"] >= y_before - 5,
                  "a drag back down did not bring the first card back")

            self.tap(c, "home.card.%s.profile" % first)
            wait_until("the profile page", lambda: "home.profile" in self.ids(c), 10)
            self.browser.screenshot(os.path.join(shots, "member-profile.png"))
            self.tap(c, "home.profile.fav.add")
            wait_until("the favourite alert", lambda: c.alert(), 5)
            self.browser.screenshot(os.path.join(shots, "favourite-alert.png"))
            self.dismiss_alerts(c)
            self.tap(c, "home.back")
            wait_until("the list again", lambda: "home.profile" not in self.ids(c), 5)

            # The hub: the name typed by the browser into the real field, ended by its return.
            self.to_profile(c)
            self.tap(c, "profile.edit.name")
            wait_until("the name field", lambda: any(
                f["id"] == "profile.field" for f in c.ok(op="fields")["fields"]), 10)
            self.browser.evaluate(
                "(function(){var e=document.querySelector('#velk-fields input:not([hidden]),"
                "#velk-fields textarea:not([hidden])');e.focus();e.select();return true})()")
            self.browser.call("Input.insertText", text=ARABIC_NAME)
            self.browser.screenshot(os.path.join(shots, "profile-typing.png"))
            for kind in ("keyDown", "keyUp"):
                self.browser.call("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter",
                                  windowsVirtualKeyCode=13, nativeVirtualKeyCode=13)
            wait_until("the typed name on the hub",
                       lambda: (self.obj(c, "profile.name") or {}).get("text") == ARABIC_NAME, 10)
            self.browser.screenshot(os.path.join(shots, "profile-named.png"))
            self.go(c, "profile.save", "home")

            # A photo from a file: the browser's chooser, answered as a member would.
            self.to_profile(c)
            picked = os.path.join(self.work, "picked.png")
            with open(picked, "wb") as f:
                f.write(png(64, 48, (200, 40, 40)))
            self.browser.call("Page.setInterceptFileChooserDialog", enabled=True)
            self.browser.events.clear()
            self.tap(c, "profile.library")
            chooser = wait_until("the file chooser", lambda: self.file_chooser(), 10)
            self.browser.call("DOM.setFileInputFiles", files=[picked],
                              backendNodeId=chooser["backendNodeId"])
            photo = "client_%s.jpg" % self.member
            wait_until("the uploaded photo on the hub",
                       lambda: (self.obj(c, "profile.photo") or {}).get("image") == photo and
                       any(e["path"].startswith("/upload.php") and e["status"] == "200"
                           for e in real.requests_in(self.service_log)), 15)
            self.browser.screenshot(os.path.join(shots, "profile-photo.png"))
            served = urllib.request.urlopen(settings["mainURL2"] + "/" + photo, timeout=10).read()
            check(served[:2] == b"\xff\xd8", "the photo host does not serve a JPEG")

            # The camera refused (the member said no, or no camera for the page): the capture
            # input takes over, and its photo goes the camera's way.
            uploads = lambda: sum(  # noqa: E731
                e["path"].startswith("/upload.php") and e["status"] == "200"
                for e in real.requests_in(self.service_log))
            before = uploads()
            self.browser.evaluate(
                "(function(){navigator.mediaDevices.getUserMedia=function(){return Promise."
                "reject(new DOMException('refused','NotAllowedError'))};return true})()")
            self.browser.events.clear()
            # The member's own tap, which lets the page open the chooser after the refusal.
            self.browser.evaluate("velkControl(%s)" % json.dumps(json.dumps(
                {"op": "tap", "id": "profile.camera"})), gesture=True)
            chooser = wait_until("the capture input", lambda: self.file_chooser(), 10)
            check(self.browser.evaluate(
                "!!document.querySelector('input[type=file][capture]')") and
                not self.browser.evaluate("!!document.getElementById('velk-camera')"),
                "a refused camera left no capture input, or a viewfinder")
            self.browser.call("DOM.setFileInputFiles", files=[picked],
                              backendNodeId=chooser["backendNodeId"])
            wait_until("the camera's photo uploaded", lambda: uploads() > before, 15)
            stored = self.store("select User_Name from Users_Info where User_ID=?",
                                int(self.member))
            print("stored name: %s" % json.dumps(stored, ensure_ascii=False))
        finally:
            c.close()
            self.close_page()
        real.check_all_accepted(real.requests_in(self.service_log), "home and profile")
        print("home and profile in the browser passed: scrolled by touch, favourite %s, name %s"
              % (first, ARABIC_NAME))
        return 0


if __name__ == "__main__":
    sys.exit(web_page.main(HomeProfileWebRun))
