#!/usr/bin/env python3
"""End to end: the real app, headless, walks its first start to `home` against a fake web
service on loopback; then the request bodies that reached the service, the files the app
kept and the screenshots are checked. A second start with the same documents folder must go
straight to `home`, checking the member's block flag on the way.

Usage: first_start_test.py --app PATH --fixtures DIR --walker PATH [--keep]
"""
import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_common import Failure, check, control_port, launch_app, load_walker, stop, wait_until  # noqa: E402,E501

SEALS = {
    "sealService": "SvE2Etest01", "sealUpdate": "UpE2Etest02", "sealUpdate2": "U2E2Etest03",
    "sealLogin": "LgE2Etest04", "sealSelectGlobal": "GlE2Etest05",
    "sealSelectCaptions": "CpE2Etest06", "sealSelectUser": "UsE2Etest07",
    "sealSelectMsg": "MsE2Etest08", "sealUpdateMsg": "UmE2Etest09",
}
FIELDS = {"QueryValueS1", "QueryValueU", "QueryValueMain", "Phone_UDIDs", "UID_NotID", "I_U_C",
          "U1_U2_FV", "U1_U2", "U1", "L_ID_ID2", "L_ID", "theCountryID"}
SERVICE_HEADERS = {"accept": "application/json",
                   "content-type": "application/x-www-form-urlencoded",
                   "accept-language": "en-US", "user-agent": "zzzz"}
DEVICE_ID = "e2e'dev-1"  # an apostrophe, which a statement must double
MODEL = "E2E Phone"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def read_posts(log_path):
    with open(log_path, encoding="utf-8", errors="surrogateescape") as f:
        entries = [json.loads(line) for line in f if line.strip()]
    return [e for e in entries if e["method"] == "POST"]


def check_common(posts):
    """What every body must be: headers, field, "=", value, seal, nothing encoded."""
    check(posts, "no request reached the service")
    for e in posts:
        body = e["body"]
        headers = {k.lower(): v for k, v in e["headers"]}
        for name, value in SERVICE_HEADERS.items():
            check(headers.get(name) == value,
                  "%s: header %s is %r" % (e["path"], name, headers.get(name)))
        field, eq, rest = body.partition("=")
        check(eq == "=" and field in FIELDS, "body does not start with a known field: %r" % body)
        check(body[-11:] in SEALS.values(), "body does not end with a seal: %r" % body)
        check(not re.search(r"%[0-9A-Fa-f]{2}", body), "percent-encoded body: %r" % body)
        check("+" not in rest or " " in rest, "plus signs stand for spaces: %r" % body)


def first(posts, method, contains):
    for i, e in enumerate(posts):
        if e["path"].endswith("/" + method) and contains in e["body"]:
            return i, e["body"]
    raise Failure("no %s request with %r; bodies: %s" %
                  (method, contains, json.dumps([p["body"] for p in posts], indent=1)))


def check_first_start_bodies(posts):
    check_common(posts)

    g, glob = first(posts, "GeneralSQL", "from Global_Variables")
    check(glob.startswith("QueryValueS1=Select Top 1 ") and glob.endswith(SEALS["sealSelectGlobal"]),
          "global settings body: %r" % glob)
    c, countries = first(posts, "GeneralSQL", "from Countries")
    check(countries.startswith("QueryValueS1=Select Country_ID, Country_NameA, Country_NameE, ")
          and countries.endswith(SEALS["sealSelectGlobal"]), "language list body: %r" % countries)
    k, captions = first(posts, "GeneralSQL", "from Captions")
    check(" where Country_ID=229 " in captions and captions.endswith(SEALS["sealSelectCaptions"]),
          "captions body (English chosen): %r" % captions)
    l, login = first(posts, "getLoginData2", "Phone_UDIDs=")
    expected = "Phone_UDIDs=%s@_#_@%s@_#_@linux@_#_@2%s" % (DEVICE_ID, MODEL, SEALS["sealLogin"])
    check(login == expected, "sign-in body %r, expected %r" % (login, expected))
    check(g < c < k < l, "requests out of order: global %d, languages %d, captions %d, login %d"
          % (g, c, k, l))
    check(not any("Is_Blocked" in p["body"] for p in posts[:l]),
          "a block check was sent before any member id was known")


def check_later_start_bodies(posts):
    check_common(posts)
    _, blocked = first(posts, "GeneralSQL", "Is_Blocked")
    # The id unquoted as digits, the device id as a literal with its apostrophe doubled.
    check(" User_ID=4711 " in blocked and "Phone_UDID='e2e''dev-1'" in blocked
          and blocked.endswith(SEALS["sealSelectUser"]), "block check body: %r" % blocked)
    _, login = first(posts, "getLoginData2", "Phone_UDIDs=")
    check(login.startswith("Phone_UDIDs=%s@_#_@%s@_#_@linux@_#_@" % (DEVICE_ID, MODEL)),
          "sign-in body: %r" % login)
    check(not any("from Countries" in p["body"] for p in posts),
          "a later start asked for the language list")


def run(args):
    work = tempfile.mkdtemp(prefix="velk-e2e-")
    service = app = None
    app_logs = []
    try:
        log_path = os.path.join(work, "requests.jsonl")
        port_file = os.path.join(work, "service.port")
        service = subprocess.Popen(
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "fake_service.py"),
             "--fixtures", args.fixtures, "--routes", os.path.join(args.fixtures, "routes.json"),
             "--log", log_path, "--port-file", port_file])
        port = int(wait_until("the fake service", lambda: os.path.exists(port_file) and
                              open(port_file).read().strip(), 15))

        with open(os.path.join(args.fixtures, "velk_test.ini.in"), encoding="utf-8") as f:
            ini = f.read().replace("@PORT@", str(port))
        ini_path = os.path.join(work, "velk.ini")
        with open(ini_path, "w", encoding="utf-8") as f:
            f.write(ini)

        docs, temp = os.path.join(work, "documents"), os.path.join(work, "temp")
        walker = load_walker(args.walker)

        def start_app(name):
            log = os.path.join(work, name + ".log")
            proc = launch_app(
                args.app, log,
                ["--documents", docs, "--temp", temp, "--config", ini_path, "--device-id",
                 DEVICE_ID, "--model", MODEL, "--platform", "linux"])
            app_logs.append(log)
            return proc, control_port(proc, log, limit=20)

        # First start: language, terms, gender, sign-in.
        app, cport = start_app("first")
        shots, seen = walker.walk(cport, os.path.join(work, "screens-first"), language="gb",
                                  gender="female", timeout=30, log=lambda m: print("walk: " + m))
        order = [s for s in seen if s in ("language", "disclaimer", "gender", "home")]
        check(order == ["language", "disclaimer", "gender", "home"],
              "first start went %s" % " -> ".join(seen))
        for _, path in shots:
            check(png_size(path) == (1080, 1920), "%s is not 1080 x 1920" % path)
        first_posts = read_posts(log_path)
        check_first_start_bodies(first_posts)
        with open(os.path.join(docs, "cred.velk"), encoding="utf-8") as f:
            check(f.read() == "4711", "cred.velk does not hold the member id")
        with open(os.path.join(docs, "velk.ini"), encoding="utf-8") as f:
            check(f.read() == "229\ngb", "velk.ini does not hold the chosen language")
        # Asked to stop, the app takes its screens down and exits cleanly.
        status = stop(app)
        check(status == 0, "the app did not exit cleanly when stopped: %s" % status)

        # Later start with the same documents: straight to home, the block flag checked.
        app, cport = start_app("later")
        shots2, seen2 = walker.walk(cport, os.path.join(work, "screens-later"), timeout=30,
                                    log=lambda m: print("walk: " + m))
        check(not set(seen2) & {"language", "disclaimer", "gender"},
              "a later start showed first-start screens: %s" % " -> ".join(seen2))
        check_later_start_bodies(read_posts(log_path)[len(first_posts):])
        status = stop(app)
        check(status == 0, "the app did not exit cleanly when stopped: %s" % status)
        shots += shots2
        print("first and later start reached home; bodies, files and %d screenshots checked"
              % len(shots))
        return 0
    except Exception as e:  # noqa: BLE001 - every failure is reported with the app's output
        print("FAILED: %s" % e, file=sys.stderr)
        for log in app_logs:
            print("--- %s ---\n%s" % (os.path.basename(log), open(log).read()[-4000:]),
                  file=sys.stderr)
        return 1
    finally:
        stop(app)
        stop(service)
        if args.keep:
            print("kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--walker", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
