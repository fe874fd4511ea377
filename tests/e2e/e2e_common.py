"""What the end-to-end tests share: failures with a message, waiting for a condition,
stopping the processes a test started, and loading the first-start walker."""
import importlib.util
import subprocess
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


def stop(proc):
    """Stops a process a test started; returns its exit status (None if never started)."""
    if proc is None:
        return None
    if proc.poll() is not None:
        return proc.returncode
    proc.terminate()
    try:
        return proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(timeout=5)
        return "killed"


def load_walker(path):
    """The walker module (tools/walk_first_start.py), loaded from its path."""
    module_spec = importlib.util.spec_from_file_location("walk_first_start", path)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module
