"""The real window under a virtual X server: what the Xvfb tests share.

`XServer` starts Xvfb on a display number it picks itself (-displayfd) and stops it again;
`Window` finds the app's top-level window there and drives it as a person would, with xdotool:
clicks, the mouse wheel, drags, typed text (Unicode too: xdotool maps each character to a spare
key code) and named keys, at points given in canvas units (1080 x 1920, letterboxed into the
window as the app does it). `screenshot` saves the root window with ImageMagick's `import`.
The control interface (tools/walk_first_start.py) stays the way to read what is shown; every
input of these tests goes through the X server instead.

Needs the Debian packages xvfb, xdotool, x11-xserver-utils (xmodmap) and imagemagick
(tools/packages.txt).
"""
import os
import shutil
import subprocess
import time

CANVAS_W, CANVAS_H = 1080, 1920
TOOLS = ("Xvfb", "xdotool", "import", "xmodmap")


class XError(Exception):
    pass


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


class XServer:
    """A private X display of `width` x `height`; `env` is this process's environment with
    DISPLAY set to it. Use as a context manager, or call stop()."""

    def __init__(self, width=480, height=800):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.stop()
            raise XError("Xvfb reported no display number")
        self.display = ":" + number.strip().decode()
        self.env = dict(os.environ, DISPLAY=self.display)
        # The app must not find a Wayland session or a desktop's platform theme instead.
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env["QT_QPA_PLATFORM"] = "xcb"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait(timeout=5)

    def run(self, *args, capture=False):
        """Runs an X client (xdotool, import) on this display."""
        done = subprocess.run(list(args), env=self.env, timeout=20, check=False,
                              stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        if done.returncode != 0:
            raise XError("%s failed: %s" % (" ".join(args[:2]),
                                            done.stderr.decode(errors="replace").strip()))
        return done.stdout.decode(errors="replace") if capture else ""

    def add_to_keymap(self, text):
        """Gives every character of `text` outside ASCII that the keymap lacks an unused key
        code; returns whether the keymap changed."""
        if not hasattr(self, "mapped"):
            self.mapped = set()
        wanted = sorted({ch for ch in text if ord(ch) >= 128} - self.mapped)
        if not wanted:
            return False
        free = [line.split()[1] for line in self.run("xmodmap", "-pke", capture=True)
                .splitlines() if line.split()[2:] == ["="]]
        if len(free) < len(wanted):
            raise XError("the keymap has %d free key codes, %d wanted" % (len(free), len(wanted)))
        edits = []
        for code, ch in zip(free, wanted):
            edits += ["-e", "keycode %s = U%04X U%04X" % (code, ord(ch), ord(ch))]
        self.run("xmodmap", *edits)
        self.mapped.update(wanted)
        return True

    def screenshot(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.run("import", "-window", "root", path)
        return path


class Window:
    """The app's top-level window on `server`, found by its process id (and shown)."""

    def __init__(self, server, pid, within=20.0):
        self.x = server
        deadline = time.monotonic() + within
        ids = []
        while time.monotonic() < deadline:
            try:
                ids = self.x.run("xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                 capture=True).split()
            except XError:
                ids = []
            if ids:
                break
            time.sleep(0.1)
        if not ids:
            raise XError("no shown window of process %d within %.0f s" % (pid, within))
        self.id = ids[-1]
        # Without a window manager nothing gives the window the keyboard focus but us.
        self.x.run("xdotool", "windowfocus", self.id)
        # Nothing resizes the window here, so its size is read once.
        self.size = self.geometry()[2:]

    def geometry(self):
        """(left, top, width, height) of the window on the screen."""
        shell = self.x.run("xdotool", "getwindowgeometry", "--shell", self.id, capture=True)
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def to_window(self, cx, cy):
        """Canvas units to window pixels, through the letterbox the app draws with."""
        w, h = self.size
        scale = min(w / CANVAS_W, h / CANVAS_H)
        return (round((w - CANVAS_W * scale) / 2 + cx * scale),
                round((h - CANVAS_H * scale) / 2 + cy * scale))

    def move(self, cx, cy):
        wx, wy = self.to_window(cx, cy)
        self.x.run("xdotool", "mousemove", "--window", self.id, str(wx), str(wy))

    def click(self, cx, cy):
        wx, wy = self.to_window(cx, cy)
        self.x.run("xdotool", "mousemove", "--window", self.id, str(wx), str(wy), "click", "1")

    def click_object(self, obj):
        """Clicks the centre of a control-interface tree object."""
        self.click(obj["x"] + obj["w"] / 2, obj["y"] + obj["h"] / 2)

    def wheel(self, cx, cy, notches):
        """Turns the wheel over (cx, cy): positive notches scroll the content up (button 5,
        towards the end of a list), negative ones down."""
        self.move(cx, cy)
        button = "5" if notches > 0 else "4"
        for _ in range(abs(notches)):
            self.x.run("xdotool", "click", button)
            time.sleep(0.05)

    def drag(self, cx, cy, dx, dy, steps=12):
        """Presses at (cx, cy), moves by (dx, dy) in steps, releases: a finger's drag."""
        self.move(cx, cy)
        self.x.run("xdotool", "mousedown", "1")
        for i in range(1, steps + 1):
            self.move(cx + dx * i / steps, cy + dy * i / steps)
            time.sleep(0.02)
        self.x.run("xdotool", "mouseup", "1")

    def type(self, text):
        """Types `text` into whatever has the keyboard focus. Characters that the keymap lacks
        (Arabic on the default layout) are given key codes of their own first: left to
        xdotool, it would map one spare key code anew for each such character, and an app
        that reads the new mapping a moment late takes a quick second character for the
        first."""
        if self.x.add_to_keymap(text):
            time.sleep(0.3)  # the app reads the changed mapping from its event queue
        self.x.run("xdotool", "type", "--delay", "30", "--", text)

    def key(self, *names):
        """Presses named keys (X keysym names: Return, Escape, BackSpace, ctrl+a)."""
        self.x.run("xdotool", "key", "--delay", "30", *names)
