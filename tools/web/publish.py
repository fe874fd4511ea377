#!/usr/bin/env python3
"""Puts the page's code and fonts into the web app's folder under names that carry a hash of
their content, so that a browser may keep them for good, and writes the two files that name
them: index.html (never cached) and the service worker velk_sw.js (whose shell list follows).

    publish.py STAGE APP [FONTS] [FONT_CACHE]

STAGE holds what the build made under plain names: index.html, velk_sw.js, the page's scripts
and style sheet, velk.js and velk.wasm. APP is the folder velk-service serves. FONTS is the
folder of the generated TrueType fonts; each named in FONT_FILES becomes a WOFF2 file (with
woff2_compress, kept in FONT_CACHE and made again only when its font changes) or, without the
tool, goes as it is. A name is NAME.HASH.EXT, HASH the first 12 hex digits of the SHA-256 of
the bytes. In index.html the plain names of scripts and style sheets are replaced, and the
map `VelkFiles` (plain name -> published name) is written where its placeholder stands; the
page's boot script finds the WebAssembly and the fonts through it. In velk_sw.js the list
between the `velk-shell` markers becomes the published names. Published files of earlier
builds (and their gzip twins) are removed. Every file is written whole and then renamed.
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# Files of STAGE published under hashed names, in the order the page loads them.
HASHED = ["velk.css", "velk_page.js", "velk_page_io.js", "velk_boot.js", "velk.js", "velk.wasm"]
# The fonts the page loads (their plain name in VelkFiles is "fonts/<stem>").
FONT_FILES = ["Carlito-Regular.ttf", "Carlito-Bold.ttf", "NotoSansArabic-Regular.ttf",
              "NotoSansArabic-Bold.ttf"]
FILES_PLACEHOLDER = "var VelkFiles = {};"
SHELL_MARKERS = re.compile(r"(/\*velk-shell\*/).*?(/\*velk-shell\*/)", re.S)
HASH_PART = re.compile(r"\.[0-9a-f]{12}\.")


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def write_whole(path, data):
    part = path + ".part"
    with open(part, "wb") as f:
        f.write(data)
    os.replace(part, path)
    # A gzip twin of the older bytes would be served in their place (compress.py makes anew).
    if os.path.exists(path + ".gz"):
        os.remove(path + ".gz")


def published_name(name, data):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest(data), ext)


def woff2_of(ttf, cache):
    """The WOFF2 bytes of a TrueType font, from the cache when made from these very bytes;
    None without woff2_compress or when it fails."""
    tool = shutil.which("woff2_compress")
    if not tool:
        return None
    with open(ttf, "rb") as f:
        source = f.read()
    os.makedirs(cache, exist_ok=True)
    kept = os.path.join(cache, digest(source) + ".woff2")
    if not os.path.exists(kept):
        work = os.path.join(cache, "work.ttf")
        with open(work, "wb") as f:
            f.write(source)
        made = os.path.join(cache, "work.woff2")
        if subprocess.run([tool, work], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode != 0 or not os.path.exists(made):
            return None
        os.replace(made, kept)
    with open(kept, "rb") as f:
        return f.read()


def publish(stage, app, fonts=None, font_cache=None):
    """Publishes STAGE into APP; returns the map plain name -> published name."""
    os.makedirs(app, exist_ok=True)
    files, wanted = {}, set()

    def put(plain, data, name):
        out = published_name(name, data)
        path = os.path.join(app, out)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if not os.path.exists(path):
            write_whole(path, data)
        files[plain] = out
        wanted.add(out)

    for name in HASHED:
        with open(os.path.join(stage, name), "rb") as f:
            put(name, f.read(), name)
    for font in FONT_FILES if fonts else []:
        ttf = os.path.join(fonts, font)
        if not os.path.exists(ttf):
            print("publish: no font %s: the page draws its texts in the browser's own" % ttf,
                  file=sys.stderr)
            continue
        stem = os.path.splitext(font)[0]
        data = woff2_of(ttf, font_cache or os.path.join(app, "..", "woff2"))
        if data is None:
            with open(ttf, "rb") as f:
                put("fonts/" + stem, f.read(), "fonts/" + font)
        else:
            put("fonts/" + stem, data, "fonts/" + stem + ".woff2")

    with open(os.path.join(stage, "index.html"), encoding="utf-8") as f:
        index = f.read()
    if FILES_PLACEHOLDER not in index:
        sys.exit("publish: index.html has no '%s'" % FILES_PLACEHOLDER)
    for name in HASHED:
        index = index.replace('"%s"' % name, '"%s"' % files[name])
    index = index.replace(FILES_PLACEHOLDER,
                          "var VelkFiles = %s;" % json.dumps(files, sort_keys=True))
    write_whole(os.path.join(app, "index.html"), index.encode("utf-8"))

    with open(os.path.join(stage, "velk_sw.js"), encoding="utf-8") as f:
        worker = f.read()
    shell = json.dumps([files[k] for k in sorted(files)])
    worker, found = SHELL_MARKERS.subn(lambda m: m.group(1) + shell + m.group(2), worker)
    if found != 1:
        sys.exit("publish: velk_sw.js has no list between /*velk-shell*/ markers")
    write_whole(os.path.join(app, "velk_sw.js"), worker.encode("utf-8"))

    # What earlier builds published: hashed names that are no longer wanted, and the plain
    # names of builds before names were hashed.
    for name in HASHED:
        for old in (name, name + ".gz"):
            if os.path.exists(os.path.join(app, old)):
                os.remove(os.path.join(app, old))
    for folder in (app, os.path.join(app, "fonts")):
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            rel = os.path.relpath(os.path.join(folder, name), app).replace(os.sep, "/")
            base = rel[:-3] if rel.endswith(".gz") else rel
            if HASH_PART.search(base) and base not in wanted:
                os.remove(os.path.join(folder, name))
    return files


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    publish(*sys.argv[1:])


if __name__ == "__main__":
    main()
