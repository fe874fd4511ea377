"""A run of velk-service and the app's real window on a private X server, for the Xvfb tests:
the service with its demo data (tests/e2e/real_service_test.py), Xvfb, the app with its Qt
window on it and its control interface, walked to `home` with the first-start walker."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
sys.path.insert(0, HERE)
from e2e_common import SHOTS_ARGUMENT, check, load_walker, run_against_service, wait_until  # noqa: E402,E501,F401 - the tests take them from here
from real_service_test import Run  # noqa: E402
from xvfb_common import Window, XServer, missing_tools  # noqa: E402


class WindowRun(Run):
    """Subclasses write `walk_window(c, win)`; screenshots go to --shots (or the work folder)."""

    def run(self):
        missing = missing_tools()
        check(not missing, "missing X tools %s (tools/packages.txt)" % ", ".join(missing))
        with open(self.args.config, encoding="utf-8") as f:
            self.settings = self.start_service(f.read())
        self.shots = self.args.shots or os.path.join(self.work, "shots")
        self.x = XServer()
        try:
            walker = load_walker(self.args.walker)
            port, self.docs = self.start_app("window", headless=False, env=self.x.env)
            win = Window(self.x, self.app.pid)
            walker.walk(port, os.path.join(self.work, "walk"), language="gb", gender="female",
                        timeout=30, log=lambda m: print("walk: " + m))
            c = walker.Control(port)
            try:
                self.walk_window(c, win)
            finally:
                c.close()
            self.stop_app()
        finally:
            self.x.stop()
        print("screenshots in %s" % self.shots)

    def shot(self, name):
        """The root window as a person sees it now."""
        time.sleep(0.3)  # the last frame reaches the X server
        return self.x.screenshot(os.path.join(self.shots, name + ".png"))

    def ids(self, c):
        return {o.get("id", "") for o in c.tree()}

    def shown(self, c, ident):
        """The tree object of that id when it is fully on the canvas, else None."""
        for o in c.tree():
            if (o.get("id") == ident and o["x"] >= 0 and o["x"] + o["w"] <= 1080 and
                    o["y"] >= 0 and o["y"] + o["h"] <= 1920):
                return o
        return None

    def dismiss_alerts(self, c, win):
        """Answers every open alert with the Return key (its first button), as a person
        would at the keyboard."""
        while c.alert():
            win.key("Return")
            time.sleep(0.2)

