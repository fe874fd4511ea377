#!/usr/bin/env python3
"""The page's publishing step (tools/web/publish.py) on a small stage: hashed names for the code
and the fonts, index.html and the service worker naming exactly the files that are there, the
same names for the same bytes, new names (and a new worker) for a changed file with the old
files gone, fonts as WOFF2 when woff2_compress is there. Then the built page (--page), when
there is one, is checked the same way: every file its index.html and its worker name exists.

Usage: publish_test.py --glue DIR [--fonts DIR] [--page DIR]
"""
import argparse
import json
import os
import re
import shutil
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tools", "web"))
import publish  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)


def named(app):
    """(files of VelkFiles, names in script/link tags, the worker's shell list) of a page."""
    with open(os.path.join(app, "index.html"), encoding="utf-8") as f:
        index = f.read()
    files = json.loads(re.search(r"var VelkFiles = (\{.*?\});", index).group(1))
    tags = re.findall(r'(?:src|href)="([^"]+)"', index)
    with open(os.path.join(app, "velk_sw.js"), encoding="utf-8") as f:
        shell = json.loads(re.search(r"/\*velk-shell\*/(.*?)/\*velk-shell\*/", f.read(),
                                     re.S).group(1))
    return files, tags, shell


def check_page(app, label):
    files, tags, shell = named(app)
    for name in publish.HASHED:
        check(name in files, "%s: %s is not published" % (label, name))
        check(not os.path.exists(os.path.join(app, name)),
              "%s: %s is also there under its plain name" % (label, name))
    code = [t for t in tags if t.endswith((".js", ".css"))]
    for name in list(files.values()) + shell + code:
        check(os.path.isfile(os.path.join(app, name)), "%s: %s is named but missing"
              % (label, name))
    for name in files.values():
        check(publish.HASH_PART.search(name), "%s: %s has no content hash" % (label, name))
    check(sorted(shell) == sorted(files.values()),
          "%s: the worker's shell list is not the published files" % label)
    scripts = [files[n] for n in ("velk_page.js", "velk_page_io.js", "velk_boot.js", "velk.js")]
    check([t for t in code if t.endswith(".js")] == scripts,
          "%s: index.html loads %s" % (label, tags))
    return files, shell


def stage_of(glue, work):
    stage = os.path.join(work, "stage")
    os.makedirs(stage)
    for name in ("index.html", "velk.css", "velk_page.js", "velk_page_io.js", "velk_boot.js",
                 "velk_sw.js"):
        shutil.copy(os.path.join(glue, name), stage)
    with open(os.path.join(stage, "velk.js"), "w") as f:
        f.write("// the app\n")
    with open(os.path.join(stage, "velk.wasm"), "wb") as f:
        f.write(b"\0asm\1\0\0\0")
    return stage


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glue", required=True)
    parser.add_argument("--fonts", default="")
    parser.add_argument("--page", default="")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="velk-publish-")
    try:
        stage, app = stage_of(args.glue, work), os.path.join(work, "app")
        fonts = ""
        if args.fonts and os.path.isdir(args.fonts):
            # One font is enough to see it made and named; the others are reported missing.
            fonts = os.path.join(work, "fonts")
            os.makedirs(fonts)
            shutil.copy(os.path.join(args.fonts, "NotoSansArabic-Regular.ttf"), fonts)
        first = publish.publish(stage, app, fonts or None, os.path.join(work, "woff2"))
        files, shell = check_page(app, "first build")
        if fonts:
            font = files.get("fonts/NotoSansArabic-Regular", "")
            wanted = ".woff2" if shutil.which("woff2_compress") else ".ttf"
            check(font.endswith(wanted), "the font went as %r, not %s" % (font, wanted))
            if font.endswith(".woff2"):
                with open(os.path.join(app, font), "rb") as f:
                    check(f.read(4) == b"wOF2", "the WOFF2 font is not WOFF2")

        # A gzip twin left from the build before would be served instead of the new page.
        for name in ("index.html", "velk_sw.js"):
            with open(os.path.join(app, name + ".gz"), "wb") as f:
                f.write(b"stale")
        again = publish.publish(stage, app, fonts or None, os.path.join(work, "woff2"))
        for name in ("index.html", "velk_sw.js"):
            check(not os.path.exists(os.path.join(app, name + ".gz")),
                  "a stale gzip twin of %s stayed" % name)
        check(again == first, "the same bytes got new names: %s -> %s" % (first, again))

        # A rebuild with one changed script: that script alone is named anew, and the worker
        # changes with it (a browser installs the new worker and drops the old shell).
        with open(os.path.join(stage, "velk_page.js"), "a") as f:
            f.write("// changed\n")
        changed = publish.publish(stage, app, fonts or None, os.path.join(work, "woff2"))
        _, new_shell = check_page(app, "rebuild")
        check(changed["velk_page.js"] != first["velk_page.js"], "the changed script kept its name")
        check({k: v for k, v in changed.items() if k != "velk_page.js"}
              == {k: v for k, v in first.items() if k != "velk_page.js"},
              "unchanged files got new names")
        check(new_shell != shell, "the worker's list did not change")
        check(not os.path.exists(os.path.join(app, first["velk_page.js"])),
              "the old script is still there")

        if args.page and os.path.isfile(os.path.join(args.page, "index.html")):
            check_page(args.page, "the built page")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "publishing: names, page and worker agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
