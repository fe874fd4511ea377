#!/usr/bin/env python3
"""The real window of the app under Xvfb on home, against velk-service: the list scrolls with
the mouse wheel and with a drag, a click on a card opens the profile page, the menu button
slides the menu in. Every input goes through the X server (xdotool); the control interface
only reads what is shown. A screenshot of each step.

Usage: home_window_test.py --app PATH --service PATH --config INI --walker PATH
                           [--shots DIR] [--keep]
Exit status 0 passed, 1 failed.
"""
import re
import sys

from window_run import SHOTS_ARGUMENT, WindowRun, check, run_against_service, wait_until

CARD = re.compile(r"^home\.card\.\d+$")
LIST_X = 540  # the middle of the canvas, over the cards' middle column


class HomeWindow(WindowRun):
    def first_card(self, c):
        """(y, id) of the topmost card the tree lists."""
        cards = sorted((o["y"], o["id"]) for o in c.tree() if CARD.match(o.get("id", "")))
        return cards[0] if cards else None

    def walk_window(self, c, win):
        wait_until("cards on home", lambda: self.first_card(c), 20)
        self.dismiss_alerts(c, win)
        check(not c.alert(), "Return did not close the announcement alert")
        top_y, top_id = self.first_card(c)
        self.shot("home-1-list")

        win.wheel(LIST_X, 1300, 3)
        wait_until("the list to scroll with the wheel",
                   lambda: self.first_card(c) and self.first_card(c)[0] < top_y - 300, 5)
        self.shot("home-2-wheel")
        wheel_y = self.first_card(c)[0]

        win.drag(LIST_X, 1600, 0, -800)
        wait_until("the list to follow the drag",
                   lambda: self.first_card(c) and (self.first_card(c)[0] < wheel_y - 400 or
                                                   self.first_card(c)[1] != top_id), 5)
        self.shot("home-3-drag")
        check(c.scene() == "home" and "home.profile" not in self.ids(c),
              "the drag was taken for a tap")

        # A click on the profile button of a card that is wholly in sight.
        button = next((o for o in c.tree() if re.match(r"^home\.card\.\d+\.profile$",
                                                       o.get("id", ""))
                       and self.shown(c, o["id"]) and o["y"] > 400), None)
        check(button, "no card's profile button in sight after scrolling")
        win.click_object(button)
        wait_until("the profile page", lambda: "home.profile" in self.ids(c), 10)
        self.shot("home-4-profile")
        back = self.shown(c, "home.back")
        check(back, "the profile page has no back button in sight")
        win.click_object(back)
        wait_until("the list again", lambda: "home.profile" not in self.ids(c), 5)

        menu = self.shown(c, "home.menu")
        check(menu, "no menu button in sight")
        win.click_object(menu)

        def panel_in():
            panel = next((o for o in c.tree() if o.get("id") == "home.menu.panel"), None)
            return panel and abs(panel["x"]) < 1
        wait_until("the menu to slide in", panel_in, 5)
        self.shot("home-5-menu")
        check("home.menu.entry1" in self.ids(c), "the open menu shows no entries")
        win.click(1040, 1000)  # the dimmed overlay right of the panel closes it
        wait_until("the menu to close", lambda: not panel_in(), 5)
        print("home in the real window: wheel, drag, card click and menu all worked")


if __name__ == "__main__":
    sys.exit(run_against_service(HomeWindow, SHOTS_ARGUMENT))
