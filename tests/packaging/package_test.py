#!/usr/bin/env python3
"""The Debian packages: built by CPack from the finished build, installed into a scratch root by
dpkg (maintainer scripts run outside a chroot, with DPKG_ROOT set), the unit checked by
systemd-analyze, and the installed program started with the installed settings, a temporary
data folder and free ports, as the package's own user without capabilities.

Exit 77 (skipped) when a tool the check needs is missing."""
import argparse
import glob
import json
import os
import re
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import urllib.request

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def build_packages(build, out):
    r = run(["cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake")],
            cwd=build)
    if not check(r.returncode == 0, "cpack builds the packages"):
        print(r.stdout[-3000:], r.stderr[-3000:])
        sys.exit(1)
    debs = {}
    for path in glob.glob(os.path.join(out, "*.deb")):
        name = run(["dpkg-deb", "-f", path, "Package"]).stdout.strip()
        debs[name] = path
    return debs


def install(root, debs):
    admin = os.path.join(root, "var/lib/dpkg")
    for d in ("updates", "info"):
        os.makedirs(os.path.join(admin, d))
    for f in ("status", "available"):
        open(os.path.join(admin, f), "w").close()
    os.makedirs(os.path.join(root, "etc"))
    # The scratch root holds no libraries or systemd, so the packages' dependencies are not met
    # there; they are the host's, which runs the program below.
    # Without root, fakeroot lets the maintainer scripts set owners; they are then not on disk.
    cmd = ([] if os.geteuid() == 0 else ["fakeroot"]) + [
        "dpkg", "--root=" + root, "--admindir=" + admin, "--log=/dev/null",
        "--force-script-chrootless", "--force-depends", "--force-not-root", "-i",
        debs["velk-service"], debs["velk"]]
    r = run(cmd)
    if not check(r.returncode == 0, "dpkg installs both packages into the scratch root"):
        print(r.stdout[-3000:], r.stderr[-3000:])
        sys.exit(1)
    status = run(["dpkg-query", "--admindir=" + admin, "-W", "-f=${Package} ${Status}\n"]).stdout
    check("velk-service install ok installed" in status and "velk install ok installed" in status,
          "dpkg records both packages as installed: " + status.strip().replace("\n", "; "))
    conffiles = run(["dpkg-query", "--admindir=" + admin, "-W", "-f=${Conffiles}\n"]).stdout
    check("/etc/velk/velk.ini " in conffiles and "/etc/velk/app/velk.ini " in conffiles,
          "the settings files are conffiles")


def check_files(root):
    passwd = open(os.path.join(root, "etc/passwd")).read()
    m = re.search(r"^velk:x:(\d+):(\d+):[^:]*:/var/lib/velk:(\S+)$", passwd, re.M)
    check(m is not None and int(m.group(1)) < 1000 and m.group(3).endswith("nologin"),
          "postinst creates the system user velk (no login, home /var/lib/velk)")
    uid, gid = (int(m.group(1)), int(m.group(2))) if m else (-1, -1)
    ini = os.stat(os.path.join(root, "etc/velk/velk.ini"))
    owners = os.geteuid() != 0 or (ini.st_gid == gid and ini.st_uid == 0)
    check(stat.S_IMODE(ini.st_mode) == 0o640 and owners,
          "/etc/velk/velk.ini is root:velk 0640 (it holds the seals)")
    for path in ("usr/bin/velk-service", "lib/systemd/system/velk-service.service",
                 "usr/lib/sysusers.d/velk-service.conf", "usr/share/velk/demo/members",
                 "usr/bin/velk", "usr/lib/velk/libvelk_qt_media.so",
                 "usr/share/applications/velk.desktop",
                 "usr/share/icons/hicolor/256x256/apps/velk.png",
                 "usr/share/velk/assets/images/intro/logo.png", "etc/velk/app/velk.ini"):
        check(os.path.exists(os.path.join(root, path)), "installed: /" + path)
    desktop = open(os.path.join(root, "usr/share/applications/velk.desktop")).read()
    check("\nExec=velk\n" in desktop and "\nIcon=velk\n" in desktop,
          "the desktop file starts velk with its icon")
    return uid, gid


def verify_unit(root, work):
    unit = open(os.path.join(root, "lib/systemd/system/velk-service.service")).read()
    wanted = ("User=velk", "StateDirectory=velk", "ProtectSystem=strict", "NoNewPrivileges=yes",
              "PrivateTmp=yes", "ProtectHome=yes", "PrivateDevices=yes", "CapabilityBoundingSet=",
              "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX",
              "SystemCallFilter=@system-service",
              "ExecStart=/usr/bin/velk-service --config /etc/velk/velk.ini --data /var/lib/velk")
    missing = [line for line in wanted if ("\n" + line + "\n") not in unit]
    check(not missing, "the unit runs as velk, hardened" +
          (": lacks " + ", ".join(missing) if missing else ""))
    # systemd-analyze verify --root wants the scratch root to hold systemd's own units; the
    # unit is checked against the host's instead, with the program's path in the scratch root.
    copy = os.path.join(work, "unit", "velk-service.service")
    os.makedirs(os.path.dirname(copy))
    with open(copy, "w") as f:
        f.write(unit.replace("ExecStart=/usr/bin/", "ExecStart=" + root + "/usr/bin/"))
    r = run(["systemd-analyze", "verify", copy])
    check(r.returncode == 0 and r.stderr.strip() == "",
          "systemd-analyze verify passes" + (": " + r.stderr.strip() if r.stderr.strip() else ""))
    r = run(["systemd-analyze", "security", "--offline=true", copy])
    level = re.search(r"Overall exposure level for \S+: (\S+ \S+)", r.stdout)
    print("     systemd-analyze security:", level.group(1) if level else r.stdout[-300:])


def start_installed(root, work, uid, gid):
    # The installed settings with every port 0 (free ports); everything else as installed.
    with open(os.path.join(root, "etc/velk/velk.ini")) as f:
        ini = re.sub(r"(http://127\.0\.0\.1):\d+", r"\1:0", f.read())
    config = os.path.join(work, "velk.ini")
    with open(config, "w") as f:
        f.write(ini)
    seal = re.search(r"^sealSelectGlobal=(\S+)$", ini, re.M).group(1)
    # Marks every installed demo photo, so the stored photos show where they were read.
    marker = b"velk-installed-photo"
    for photo in glob.glob(os.path.join(root, "usr/share/velk/demo/members/*.jpg")):
        with open(photo, "ab") as f:
            f.write(marker)
    data = os.path.join(work, "data")
    os.makedirs(data)
    prefix = []
    if os.geteuid() == 0 and shutil.which("setpriv"):
        # As the unit runs it: the package's user, no capabilities, no new privileges.
        os.chown(data, uid, gid)
        os.chmod(work, 0o755)
        os.chmod(config, 0o644)
        prefix = ["setpriv", "--reuid=%d" % uid, "--regid=%d" % gid, "--clear-groups",
                  "--inh-caps=-all", "--bounding-set=-all", "--no-new-privs"]
        # As ProtectSystem=strict leaves it: everything read-only but the data folder, where
        # the machine allows a mount namespace.
        read_only = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                     'mount --bind "$0" "$0" && mount -o remount,bind,ro / && exec "$@"', data]
        if run(read_only + ["true"]).returncode == 0:
            prefix = read_only + prefix
            print("     the root is read-only for it, but for the data folder")
    log_path = os.path.join(work, "service.log")
    log = open(log_path, "w")
    program = os.path.join(root, "usr/bin/velk-service")
    proc = subprocess.Popen(prefix + [program, "--config", config, "--data", data, "--demo"],
                            stderr=log, stdout=log)
    try:
        port = None
        deadline = time.monotonic() + 60
        while port is None and time.monotonic() < deadline and proc.poll() is None:
            m = re.search(r"web service on port (\d+)", open(log_path).read())
            port = int(m.group(1)) if m else None
            time.sleep(0.05)
        if not check(port is not None, "the installed program starts" +
                     (" as uid %d without capabilities" % uid if prefix else "")):
            print(open(log_path).read()[-3000:])
            return
        body = ("QueryValueS1=select Country_ID, Country_NameA, Country_NameE, Country_Symbol, "
                "RightToLeft from Countries where ShowMe=1 order by Order_By" + seal)
        req = urllib.request.Request("http://127.0.0.1:%d/webservice1.asmx/GeneralSQL" % port,
                                     data=body.encode(), method="POST")
        with urllib.request.urlopen(req, timeout=10) as reply:
            rows = json.loads(reply.read().decode())
            check(reply.status == 200 and len(rows) > 0 and "Country_ID" in rows[0],
                  "it answers the countries with the installed seals (%d rows)" % len(rows))
        stored = glob.glob(os.path.join(data, "media", "*", "upload", "client_*.jpg"))
        check(len(stored) > 0 and all(open(p, "rb").read().endswith(marker) for p in stored),
              "the demo members' %d photos come from /usr/share/velk, not the build" % len(stored))
    finally:
        proc.terminate()
        try:
            code = proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            proc.kill()
            code = proc.wait()
        check(code == 0, "it stops cleanly on SIGTERM")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    tools = ["cpack", "dpkg", "dpkg-deb", "dpkg-shlibdeps", "systemd-analyze"]
    for tool in tools + ([] if os.geteuid() == 0 else ["fakeroot"]):
        if not shutil.which(tool):
            print("skipped: %s is missing (tools/packages.txt)" % tool)
            return 77
    work = tempfile.mkdtemp(prefix="velk-package-test-")
    try:
        debs = build_packages(args.build, os.path.join(work, "out"))
        if not check(set(debs) == {"velk-service", "velk"}, "the packages: " + ", ".join(debs)):
            return 1
        root = os.path.join(work, "root")
        install(root, debs)
        uid, gid = check_files(root)
        verify_unit(root, work)
        start_installed(root, work, uid, gid)
    finally:
        shutil.rmtree(work, ignore_errors=True)
        used = resource.getrusage(resource.RUSAGE_CHILDREN)
        print("     CPU of the check's programs: %.1f s user, %.1f s system" %
              (used.ru_utime, used.ru_stime))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
