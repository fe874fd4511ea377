#!/usr/bin/env python3
"""Walks a running Velk app through its first start over the control interface.

intro -> language (taps a flag) -> loadlanguages -> disclaimer (accepts) -> gender (chooses)
-> login -> home, saving a PNG of every screen it reaches into a folder and printing where.
A later start (intro -> loadlanguages -> login -> home) is walked too.

Usage: walk_first_start.py --port PORT [--out DIR] [--language gb] [--gender female|male]
                           [--timeout SECONDS]

Exit status 0 when `home` was reached, 1 otherwise. Also usable as a module: walk(...).
Standard library only.
"""
import argparse
import collections
import json
import os
import socket
import sys
import time

GENDER_IMAGES = {"female": "images/general/f.png", "male": "images/general/m.png"}
ACCEPT_IMAGE = "images/basket/bt11.png"


class ControlError(Exception):
    pass


class Control:
    """One connection to the app's control port: a JSON line out, a JSON line back."""

    def __init__(self, port, host="127.0.0.1", timeout=10.0, connect_within=15.0):
        deadline = time.monotonic() + connect_within
        while True:
            try:
                self.sock = socket.create_connection((host, port), timeout=timeout)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise ControlError("no control interface on %s:%d" % (host, port))
                time.sleep(0.1)
        self.reader = self.sock.makefile("r", encoding="utf-8", newline="\n")

    def close(self):
        try:
            self.reader.close()
            self.sock.close()
        except OSError:
            pass

    def request(self, **req):
        self.sock.sendall((json.dumps(req) + "\n").encode("utf-8"))
        line = self.reader.readline()
        if not line:
            raise ControlError("the app closed the control connection")
        return json.loads(line)

    def ok(self, **req):
        reply = self.request(**req)
        if not reply.get("ok"):
            raise ControlError("%s failed: %s" % (req.get("op"), reply.get("error")))
        return reply

    def scene(self):
        return self.ok(op="scene").get("scene", "")

    def tree(self):
        return self.ok(op="tree").get("objects", [])

    def alert(self):
        return self.ok(op="alert").get("alert")


class Walker:
    def __init__(self, control, out_dir, timeout=30.0, log=print):
        self.c = control
        self.out = out_dir
        self.timeout = timeout
        self.log = log
        self.shots = []  # (scene, path)
        self.seen = []
        os.makedirs(out_dir, exist_ok=True)

    def screenshot(self, scene):
        if scene in [s for s, _ in self.shots]:
            return
        path = os.path.abspath(os.path.join(self.out, "%02d-%s.png" % (len(self.shots) + 1, scene)))
        self.c.ok(op="screenshot", path=path)
        self.shots.append((scene, path))
        self.log("saved %s" % path)

    def note(self, scene):
        """Records a scene the first time it is seen, with its screenshot."""
        if scene and scene not in self.seen:
            self.seen.append(scene)
            self.screenshot(scene)

    def fail_on_alert(self):
        alert = self.c.alert()
        if alert:
            self.screenshot("alert")
            raise ControlError("the app shows an alert: %s" % json.dumps(alert, ensure_ascii=False))

    def tap_until_left(self, scene, **target):
        """Taps the target until the app leaves `scene` (screens may ignore early taps)."""
        deadline = time.monotonic() + self.timeout
        while self.c.scene() == scene:
            reply = self.c.request(op="tap", **target)
            if not reply.get("ok") and time.monotonic() > deadline:
                raise ControlError("could not tap %s on %s: %s" % (target, scene, reply.get("error")))
            if time.monotonic() > deadline:
                raise ControlError("tapping %s did not leave %s" % (target, scene))
            time.sleep(0.3)


def find(objects, image=None, id_prefix=None, kind=None):
    for o in objects:
        if image and o.get("image") != image:
            continue
        if id_prefix and not str(o.get("id", "")).startswith(id_prefix):
            continue
        if kind and o.get("kind") != kind:
            continue
        return o
    return None


def flags_of(objects):
    return [o for o in objects if str(o.get("image", "")).startswith("images/flags/")]


def scroll_to_button(control, image, timeout):
    """Drags the screen's scroll view up until a button (preferably with `image`) is on
    screen; returns its tree entry."""
    deadline = time.monotonic() + timeout
    while True:
        objs = control.tree()
        button = find(objs, image=image) or find(objs, kind="button")
        # Fully inside the canvas, so that a tap at its centre reaches it.
        if button and button["y"] >= 0 and button["y"] + button["h"] <= 1920:
            return button
        view = find(objs, kind="scroll")
        if view is None or time.monotonic() > deadline:
            raise ControlError("no accept button on the screen")
        control.ok(op="drag", x=view["x"] + view["w"] / 2, y=view["y"] + view["h"] * 0.8,
                   dx=0, dy=-view["h"] * 0.6)
        time.sleep(0.1)


WalkResult = collections.namedtuple("WalkResult", "shots seen")


def wait_tree(control, test, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        objs = control.tree()
        if test(objs):
            return objs
        if time.monotonic() > deadline:
            raise ControlError("waited %.0f s for %s" % (timeout, what))
        time.sleep(0.05)


def walk(port, out_dir, language="gb", gender="female", timeout=30.0, log=print):
    """Drives the app to home from whatever start it makes: a first start passes language,
    disclaimer and gender, a later one goes straight through. Returns the screenshots as
    (scene, png path) and the scenes in the order seen."""
    control = Control(port)
    try:
        w = Walker(control, out_dir, timeout, log)
        done = set()
        scene, since = None, time.monotonic()
        while True:
            now_scene = control.scene()
            if now_scene != scene:
                scene, since = now_scene, time.monotonic()
            if scene == "home":
                time.sleep(0.5)  # let home draw its first contents before the picture
                w.note(scene)
                return WalkResult(w.shots, w.seen)
            if scene == "language" and scene not in done:
                done.add(scene)
                # The flags arrive from the service, then fade in.
                wait_tree(control, lambda objs: flags_of(objs), timeout, "the language flags")
                time.sleep(0.6)
                w.note(scene)
                flags = flags_of(control.tree())
                choice = find(flags, image="images/flags/%s.png" % language) or flags[0]
                log("choosing language flag %s" % choice.get("image"))
                w.tap_until_left(scene, image=choice["image"])
            elif scene == "disclaimer" and scene not in done:
                done.add(scene)
                wait_tree(control, lambda objs: find(objs, kind="scroll"), timeout, "the terms")
                w.note(scene)
                # Long terms push the accept button below the fold: scroll to it first.
                accept = scroll_to_button(control, ACCEPT_IMAGE, timeout)
                w.screenshot("disclaimer-accept")
                target = {"id": accept["id"]} if accept.get("id") else {"image": accept["image"]}
                w.tap_until_left(scene, **target)
            elif scene == "gender" and scene not in done:
                done.add(scene)
                image = GENDER_IMAGES[gender]
                wait_tree(control, lambda objs: find(objs, image=image), timeout, "the gender images")
                w.note(scene)
                # Taps during the first second are ignored, so keep tapping.
                w.tap_until_left(scene, image=image)
            else:
                w.note(scene)
            w.fail_on_alert()
            if time.monotonic() - since > timeout:
                raise ControlError("stuck on %r for %.0f s" % (scene, timeout))
            time.sleep(0.05)
    finally:
        control.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--out", default="run/screens")
    parser.add_argument("--language", default="gb", help="flag symbol to choose, e.g. gb or jo")
    parser.add_argument("--gender", choices=sorted(GENDER_IMAGES), default="female")
    parser.add_argument("--timeout", type=float, default=30.0, help="seconds per screen")
    args = parser.parse_args()
    try:
        shots, seen = walk(args.port, args.out, args.language, args.gender, args.timeout)
    except (ControlError, OSError, ValueError) as e:
        print("walk stopped: %s" % e, file=sys.stderr)
        print("screenshots so far are in %s" % os.path.abspath(args.out), file=sys.stderr)
        return 1
    print("reached home through %s; %d screenshots in %s"
          % (" -> ".join(seen), len(shots), os.path.abspath(args.out)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
