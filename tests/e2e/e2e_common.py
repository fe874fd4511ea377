"""What the end-to-end tests share: failures with a message, waiting for a condition,
stopping the processes a test started, starting the app headless with its control interface,
loading the first-start walker, and the command line
and failure report of the tests against the real velk-service."""
import argparse
import importlib.util
import os
import re
import subprocess
import sys
import time


class Failure(Exception):
    pass


def check(cond, message):
    if not cond:
        raise Failure(message)


def wait_until(what, test, limit):
    """Polls `test` until it returns something true, which it returns; Failure after `limit` s."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("gave up after %.0f s waiting for %s" % (limit, what))


# LeakSanitizer's own failure while it stops the threads for its check at exit ("Tracer caught
# signal 11"), seen now and then on a loaded machine with Qt Multimedia's threads about. It is
# not a leak and not the app's fault, so it does not fail a test; a leak report still does.
SANITIZER_OWN_FAILURE = "LeakSanitizer has encountered a fatal error"
SANITIZER_FINDINGS = ("ERROR: LeakSanitizer: detected memory leaks", "ERROR: AddressSanitizer",
                      "runtime error:")


def sanitizer_failed_itself(log):
    """True when the log at `log` shows LeakSanitizer failing in its own check and nothing that
    a sanitizer found."""
    try:
        text = open(log, encoding="utf-8", errors="replace").read()
    except OSError:
        return False
    return SANITIZER_OWN_FAILURE in text and not any(f in text for f in SANITIZER_FINDINGS)


def stop(proc):
    """Stops a process a test started; returns its exit status (None if never started). An app
    started by launch_app whose only fault at exit was LeakSanitizer's own counts as exit 0."""
    if proc is None:
        return None
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout=5)
            return "killed"
    log = getattr(proc, "velk_log", None)
    if proc.returncode != 0 and log and sanitizer_failed_itself(log):
        print("note: LeakSanitizer failed in its own exit check (%s); not counted" % log)
        return 0
    return proc.returncode


def launch_app(app, log, args, headless=True, env=None):
    """Starts the app with an ephemeral control port and `args` after it, headless unless
    `headless` is False (its real window then opens on the display that `env`, or this process,
    names); its output goes to the file `log`. Returns the process at once, before it listens."""
    command = [app] + (["--headless"] if headless else []) + ["--control", "0"] + args
    proc = subprocess.Popen(command, stdout=open(log, "w"), stderr=subprocess.STDOUT, env=env)
    proc.velk_log = log
    return proc


def control_port(proc, log, what="the app's control port", limit=30):
    """The control port the app started with launch_app reports in `log`, once it listens;
    Failure when it exits first or after `limit` s."""
    def port():
        check(proc.poll() is None, "the app exited early; its output:\n" + open(log).read())
        m = re.search(r"control listening on 127\.0\.0\.1:(\d+)", open(log).read())
        return m and int(m.group(1))

    return wait_until(what, port, limit)


def load_walker(path):
    """The walker module (tools/walk_first_start.py), loaded from its path."""
    found = importlib.util.spec_from_file_location("walk_first_start", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


# For tests that keep screenshots for a person to look at: --shots DIR.
SHOTS_ARGUMENT = [("--shots", {"default": None, "help": "folder for the screenshots"})]


def run_against_service(run_class, extra_arguments=()):
    """The main of a test against velk-service: --app, --service, --config and --walker, and
    --keep to keep the work folder, then `extra_arguments` ((flag, argparse keywords) pairs).
    Runs run_class(args).run(); on a failure prints it with the end of every log. Always closes
    the run. Returns the exit status (0 passed, 1 failed)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--config", required=True, help="the shipped settings file")
    parser.add_argument("--walker", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    for flag, keywords in extra_arguments:
        parser.add_argument(flag, **keywords)
    args = parser.parse_args()
    if not os.access(args.service, os.X_OK):
        print("FAILED: velk-service is not built: %s" % args.service, file=sys.stderr)
        return 1
    run = run_class(args)
    try:
        return run.run() or 0
    except Exception as e:  # noqa: BLE001 - every failure is reported with the logs
        print("FAILED: %s" % e, file=sys.stderr)
        for log in run.logs:
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    # The photo downloads would push everything else out of the tail.
                    lines = [line for line in f.read().splitlines()
                             if not line.startswith("GET /upload/")]
                print("--- %s ---\n%s" % (os.path.basename(log), "\n".join(lines)[-4000:]),
                      file=sys.stderr)
        return 1
    finally:
        run.close()
