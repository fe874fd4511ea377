#!/usr/bin/env python3
"""clang-tidy (with the repository's .clang-tidy) over one shard of our translation units.

    check_tidy.py SOURCE_DIR BUILD_DIR SHARD COUNT

Takes our units of BUILD_DIR/compile_commands.json (see SKIPPED_TOP below), sorted, and checks
every COUNT-th one starting at SHARD (1-based), so that ctest runs the shards side by side. The
product's units take the repository's .clang-tidy; the tests, test kits and fuzzers take
tests/clang-tidy-tests.yaml. Fails with the
findings when a unit has any. A unit that passed is remembered under BUILD_DIR/tidy/ with a
hash of its command, its source, every header ninja says it reads and the configuration, so a
rerun checks only what changed. Installs clang-tidy through `./velk deps` when it is missing.
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# Not checked: the benchmarks (CI does not build them).
SKIPPED_TOP = {"bench", "cmake"}
# Units in these folders are test code: they take the test configuration.
TEST_PARTS = {"tests", "testkit", "fuzz"}
TEST_CONFIG = os.path.join("tests", "clang-tidy-tests.yaml")

# The folders whose headers are ours; findings in any other header (Qt, Boost, GTest) are not.
OWN_FOLDERS = "app|bench|control|core|engine|platform|screens|service|shared|tests|tools"


def ere_escape(text):
    return re.sub(r"([.\[\]()*+?^$|\\{}])", r"\\\1", text)


def find_tidy(root):
    tidy = shutil.which("clang-tidy")
    if tidy:
        return tidy
    print("check_tidy: clang-tidy is missing; installing it with ./velk deps", flush=True)
    subprocess.run([os.path.join(root, "velk"), "deps"], check=False)
    tidy = shutil.which("clang-tidy")
    if not tidy:
        sys.exit("check_tidy: clang-tidy could not be installed (tools/packages.txt)")
    return tidy


def units(root, build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    mine = []
    for e in entries:
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(path, root)
        parts = rel.split(os.sep)
        if rel.startswith("..") or parts[0] in SKIPPED_TOP \
                or os.path.commonpath([path, build]) == build:
            continue
        mine.append((rel, e))
    return sorted(mine, key=lambda u: u[0])


def without_pch(command):
    # GCC's precompiled header is no use to clang, which would try to read it as its own.
    command = re.sub(r"\s-include\s+\S*cmake_pch\.hxx", "", command)
    return command.replace(" -Winvalid-pch", "")


def header_deps(build):
    """Object file -> the headers it read, from ninja's record of the last build."""
    try:
        out = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True,
                             text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    deps, current = {}, None
    for line in out.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":")[0]
            deps[current] = []
        elif line.strip() and current is not None:
            deps[current].append(line.strip())
    return deps


def is_test(rel):
    return bool(TEST_PARTS & set(rel.split(os.sep)[:-1]))


def unit_key(tidy_id, config, entry, command, deps, build):
    h = hashlib.sha256()
    h.update(tidy_id.encode())
    h.update(config)
    h.update(command.encode())
    files = [os.path.join(entry["directory"], entry["file"])]
    obj = entry.get("output")
    if obj is None:
        m = re.search(r"\s-o\s+(\S+)", command)
        obj = m.group(1) if m else None
    recorded = deps.get(obj) if obj else None
    if recorded is None:
        return None  # not built yet: no record of its headers, so never take it as unchanged
    files += [p if os.path.isabs(p) else os.path.join(build, p) for p in recorded]
    for p in files:
        digest = file_digest(p)
        if digest is None:
            return None
        h.update(p.encode() + b"\0" + digest)
    return h.hexdigest()


_digests = {}


def file_digest(path):
    if path not in _digests:
        try:
            with open(path, "rb") as f:
                _digests[path] = hashlib.sha256(f.read()).digest()
        except OSError:
            _digests[path] = None
    return _digests[path]


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    root, build = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    shard, count = int(sys.argv[3]), int(sys.argv[4])
    tidy = find_tidy(root)
    tidy_id = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout
    configs = {}
    for test, name in ((False, ".clang-tidy"), (True, TEST_CONFIG)):
        with open(os.path.join(root, name), "rb") as f:
            configs[test] = f.read()

    mine = units(root, build)[shard - 1::count]
    if not mine:
        print("check_tidy: no units in this shard")
        return 0
    # The database clang-tidy reads: the build's commands without the precompiled header.
    db_dir = os.path.join(build, "tidy", f"shard{shard}")
    os.makedirs(db_dir, exist_ok=True)
    with open(os.path.join(db_dir, "compile_commands.json"), "w", encoding="utf-8") as f:
        json.dump([dict(e, command=without_pch(e["command"])) for _, e in mine], f)
    passed_dir = os.path.join(build, "tidy", "passed")
    os.makedirs(passed_dir, exist_ok=True)
    deps = header_deps(build)
    header_filter = f"^{ere_escape(root)}/({OWN_FOLDERS})/"

    failed, checked, skipped = [], 0, 0
    for rel, entry in mine:
        test = is_test(rel)
        key = unit_key(tidy_id, configs[test], entry, without_pch(entry["command"]), deps, build)
        stamp = os.path.join(passed_dir, key) if key else None
        if stamp and os.path.exists(stamp):
            skipped += 1
            continue
        config_file = [f"--config-file={os.path.join(root, TEST_CONFIG)}"] if test else []
        run = subprocess.run([tidy, "-p", db_dir, "--quiet", f"--header-filter={header_filter}",
                              *config_file, os.path.join(root, rel)], capture_output=True,
                             text=True)
        checked += 1
        if run.returncode != 0:
            failed.append(rel)
            print(f"--- {rel}\n{run.stdout}{run.stderr}", flush=True)
        elif stamp:
            open(stamp, "w").close()
    print(f"check_tidy: shard {shard}/{count}: {checked} checked, {skipped} unchanged since they "
          f"passed, {len(failed)} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
