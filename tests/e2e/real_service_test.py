#!/usr/bin/env python3
"""End to end against the real velk-service: the service runs with its demo data on free
loopback ports in a fresh data folder, the real app runs headless with its control interface
and walks its first start to `home` in Arabic. Checked: the service accepted every request
the app made (its request log holds no refusal), `cred.velk` holds the id the service
registered, and home shows the member count the service reports. A second start with the
same documents folder must go intro -> loadlanguages (from the cache) -> login -> home.

Usage: real_service_test.py --app PATH --service PATH --config INI --walker PATH [--keep]
Exit status 0 passed, 1 failed.
"""
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import Failure, check, control_port, launch_app, load_walker, run_against_service, stop, wait_until  # noqa: E402,E501

# A device id with an apostrophe: the block check sends it as a quoted literal.
DEVICE_ID = "e2e'real-1"
MODEL = "E2E Real Phone"
LANGUAGE = "sa"  # the Arabic flag; Arabic is also the language the app starts in
GENDER = "male"
# "2027-01-03T22:04:05.123Z POST /webservice1.asmx/GeneralSQL GeneralSQL captions 200 1.33ms"
# and " member=201" when a member acted
LOG_LINE = re.compile(r"^\S+Z (?P<method>[A-Z]+) (?P<path>\S+) (?P<note>.*?) ?(?P<status>\d{3}) "
                      r"[0-9.]+ms( member=\d+)?$")
GLOBAL_SETTINGS = ("select top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as "
                   "TheHour, Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, "
                   "Apple_V, admin_Google_ID, Is_System_Active, Admin_Message, user_Count from "
                   "Global_Variables")


def free_ports(count):
    """Ports that nothing listens on right now (held open together, so all differ)."""
    socks = [socket.socket(socket.AF_INET, socket.SOCK_STREAM) for _ in range(count)]
    try:
        for s in socks:
            s.bind(("127.0.0.1", 0))
        return [s.getsockname()[1] for s in socks]
    finally:
        for s in socks:
            s.close()


def test_ini(source_text):
    """The shipped settings with every [service] port replaced by a free one (addresses that
    share a port keep sharing one); the seals stay as shipped. Returns (text, settings)."""
    url = re.compile(r"^(\s*(?:mainURL\d|phpURL\d?)\s*=\s*http://[^:/]+:)(\d+)(/.*)$")
    old = sorted({m.group(2) for m in map(url.match, source_text.splitlines()) if m})
    check(old, "no service addresses in the settings file")
    mapping = dict(zip(old, map(str, free_ports(len(old)))))
    lines = []
    for line in source_text.splitlines():
        m = url.match(line)
        lines.append(m.group(1) + mapping[m.group(2)] + m.group(3) if m else line)
    text = "\n".join(lines) + "\n"
    settings = {}
    for line in lines:
        key, eq, value = line.partition("=")
        if eq and not line.lstrip().startswith(";"):
            settings[key.strip()] = value.strip()
    return text, settings


def requests_in(log_path):
    """The request lines of the service's log as dicts (method, path, note, status)."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        return [m.groupdict() for m in map(LOG_LINE.match, f.read().splitlines()) if m]


def replaced_token_poll(entries, i):
    """The unread counter polls on its own clock: a poll sent while the device signs in again
    (a language change walks through the sign-in) may reach the service after the new sign-in
    has replaced the token it carries, or after the account's deletion has revoked it. It is
    refused and the next poll carries the new one (or none)."""
    e = entries[i]
    return (e["status"] == "401" and e["note"].startswith("GeneralSQL unread_count")
            and any(p["path"].endswith("/getLoginData2") or "delete_account" in p["note"]
                    for p in entries[max(0, i - 3):i]))


def check_all_accepted(entries, what):
    check(entries, "%s: no request reached the service" % what)
    # A photo that is not there may be a 404; a method that is not there may not.
    refused = [e for i, e in enumerate(entries)
               if (int(e["status"]) in (400, 403) or int(e["status"]) >= 500
                   or (e["method"] == "POST" and not 200 <= int(e["status"]) < 300))
               and not replaced_token_poll(entries, i)]
    check(not refused, "%s: the service refused requests (400 = a body or statement it does not "
          "know, 403 = a wrong seal):\n  %s" % (what, "\n  ".join(
              "%(method)s %(path)s %(note)s -> %(status)s" % e for e in refused)))


STATEMENT_METHODS = {"GeneralSQL", "generalUpdate1", "generalUpdate2"}


def shapes(entries):
    """What each request was, as the service names it: the statement's shape for the statement
    methods ("GeneralSQL captions" -> "captions"), else the method."""
    out = []
    for e in entries:
        method = e["path"].rsplit("/", 1)[-1]
        words = e["note"].split(" ")
        out.append(words[1] if method in STATEMENT_METHODS and len(words) > 1 else method)
    return out


def registered_id(entries):
    for e in entries:
        m = re.match(r'getLoginData2 member "?(\d+)"?$', e["note"])
        if m:
            return m.group(1)
    return None


def service_member_count(settings):
    """Asks the service for its global settings row, as the intro screen does."""
    body = "QueryValueS1=" + GLOBAL_SETTINGS + settings["sealSelectGlobal"]
    request = urllib.request.Request(
        settings["mainURL1"] + "GeneralSQL", data=body.encode("utf-8"),
        headers={"accept": "application/json",
                 "Content-Type": "application/x-www-form-urlencoded"})
    with urllib.request.urlopen(request, timeout=10) as reply:
        rows = json.loads(reply.read().decode("utf-8"))
    check(isinstance(rows, list) and rows and "user_Count" in rows[0],
          "the service's settings row has no user_Count: %r" % rows)
    return str(rows[0]["user_Count"])


def in_order(seen, expected):
    """True when `expected` occurs in `seen` in this order (other entries may lie between)."""
    it = iter(seen)
    return all(any(s == e for s in it) for e in expected)


class Run:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="velk-e2e-real-")
        self.service = self.app = None
        self.logs = []
        self.service_log = os.path.join(self.work, "service.log")

    def start_service(self, source_text):
        """Starts velk-service on free ports; tries new ports if one was taken meanwhile."""
        for attempt in range(3):
            text, settings = test_ini(source_text)
            self.ini = os.path.join(self.work, "velk.ini")
            with open(self.ini, "w", encoding="utf-8") as f:
                f.write(text)
            data = os.path.join(self.work, "data-%d" % attempt)
            self.data = data
            log = open(self.service_log, "w", encoding="utf-8")
            self.service = subprocess.Popen(
                [self.args.service, "--config", self.ini, "--data", data, "--demo"],
                stdout=subprocess.DEVNULL, stderr=log)
            port = int(re.match(r"http://[^:/]+:(\d+)/", settings["mainURL1"]).group(1))

            def answers():
                # Its own line, not a connection: another test's service may have taken the
                # port meanwhile, and would answer for this one.
                if self.service.poll() is not None:
                    return "exited"
                with open(self.service_log, encoding="utf-8", errors="replace") as f:
                    started = "web service on port %d," % port in f.read()
                return "up" if started else None

            state = wait_until("velk-service to listen on port %d" % port, answers, 30)
            if state == "up":
                self.logs.append(self.service_log)
                return settings
            output = open(self.service_log, encoding="utf-8", errors="replace").read()
            if "in use" not in output:
                raise Failure("velk-service stopped at start:\n" + output)
        raise Failure("velk-service found no free ports in three attempts")

    def start_app(self, name, folders="", headless=True, env=None):
        """Starts the app; `folders` names another pair of documents and temporary folders,
        for an instance that starts afresh on the same device; `headless` False opens its real
        window on the display that `env` (or this process) names."""
        log = os.path.join(self.work, name + ".log")
        docs = os.path.join(self.work, "documents" + folders)
        temp = os.path.join(self.work, "temp" + folders)
        self.app = launch_app(
            self.args.app, log,
            ["--documents", docs, "--temp", temp, "--config", self.ini, "--device-id", DEVICE_ID,
             "--model", MODEL, "--platform", "linux"],
            headless=headless, env=env)
        self.logs.append(log)
        return control_port(self.app, log), docs

    def stop_app(self):
        status = stop(self.app)
        self.app = None
        check(status == 0, "the app did not exit cleanly when stopped: %s" % status)
        # The service writes its log in batches right after each reply; let the last one land
        # so that it is counted with this start, not the next.
        time.sleep(0.3)

    def wait_logged(self, count, what):
        """The service batches its log lines: wait until `count` requests are written."""
        return wait_until(what, lambda: len(requests_in(self.service_log)) >= count and
                          requests_in(self.service_log), 10)

    def home_texts(self, walker, port):
        control = walker.Control(port)
        try:
            check(control.scene() == "home", "the app left home")
            return [o.get("text", "") for o in control.tree() if o.get("kind") == "text"]
        finally:
            control.close()

    def run(self):
        with open(self.args.config, encoding="utf-8") as f:
            settings = self.start_service(f.read())
        count = service_member_count(settings)
        asked = 1  # our own question above
        self.wait_logged(asked, "the service to log our own request")
        walker = load_walker(self.args.walker)
        say = lambda m: print("walk: " + m)  # noqa: E731

        # First start: intro, language (Arabic), terms, gender, sign-in, home.
        port, docs = self.start_app("first")
        shots, seen = walker.walk(port, os.path.join(self.work, "screens-first"),
                                  language=LANGUAGE, gender=GENDER, timeout=30, log=say)
        check(in_order(seen, ["language", "disclaimer", "gender", "login", "home"]) and
              not set(seen) - {"intro", "language", "disclaimer", "gender", "login", "home"},
              "first start went %s" % " -> ".join(seen))
        texts = self.home_texts(walker, port)
        number = re.compile(r"(?<![0-9])%s(?![0-9])" % re.escape(count))
        check(any(number.search(t) for t in texts),
              "home does not show the member count %s the service reports; its texts: %s"
              % (count, json.dumps(texts, ensure_ascii=False)))
        self.stop_app()

        first = requests_in(self.service_log)[asked:]
        check_all_accepted(first, "first start")
        kinds = shapes(first)
        check(in_order(kinds, ["global_settings", "language_list", "captions", "getLoginData2"]),
              "first start asked the service for %s" % kinds)
        member = registered_id(first)
        check(member, "the service registered nobody: %s" % kinds)
        with open(os.path.join(docs, "cred.velk"), encoding="utf-8") as f:
            stored = f.read()
        check(stored == member, "cred.velk holds %r, the service registered %s" % (stored, member))
        with open(os.path.join(docs, "velk.ini"), encoding="utf-8") as f:
            lang_id, _, symbol = f.read().partition("\n")
        check(lang_id.isdigit() and symbol == LANGUAGE,
              "velk.ini holds %r, not the chosen language" % (lang_id + "\n" + symbol))
        check(os.path.exists(os.path.join(docs, "langs.lang")), "no caption cache was written")

        # Second start with the same documents: captions from the cache, block check, sign-in.
        port, _ = self.start_app("later")
        shots2, seen2 = walker.walk(port, os.path.join(self.work, "screens-later"), timeout=30,
                                    log=say)
        check(seen2[-1:] == ["home"] and not set(seen2) - {"intro", "login", "home"},
              "second start went %s" % " -> ".join(seen2))
        self.stop_app()
        later = requests_in(self.service_log)[asked + len(first):]
        check_all_accepted(later, "second start")
        kinds2 = shapes(later)
        check(in_order(kinds2, ["global_settings", "blocked_flag", "getLoginData2"]),
              "second start asked the service for %s" % kinds2)
        check("captions" not in kinds2 and "language_list" not in kinds2,
              "second start did not use its caption cache: %s" % kinds2)
        check(registered_id(later) == member,
              "the second sign-in found member %s, not %s" % (registered_id(later), member))
        with open(os.path.join(docs, "cred.velk"), encoding="utf-8") as f:
            check(f.read() == member, "cred.velk changed on the second start")
        print("first start (%s) and second start (%s) reached home against velk-service; "
              "member %s, member count %s, %d requests all accepted"
              % (" -> ".join(seen), " -> ".join(seen2), member, count, len(first) + len(later)))
        return 0

    def close(self):
        stop(self.app)
        stop(self.service)
        if self.args.keep:
            print("kept " + self.work)
        else:
            shutil.rmtree(self.work, ignore_errors=True)


def main():
    return run_against_service(Run)


if __name__ == "__main__":
    sys.exit(main())
