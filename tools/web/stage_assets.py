#!/usr/bin/env python3
"""Puts the generated assets into the web app's folder and writes their index.

    stage_assets.py SOURCE DEST

Copies every file under SOURCE to DEST (only what changed; files gone from SOURCE are removed),
and writes DEST/index.tsv: one line per file, "path<TAB>width<TAB>height", the pixel size of
PNG and JPEG files (0 0 for other files). The app finds its assets through this index, since
in the browser the pictures themselves are fetched by URL when they are drawn. A missing
SOURCE gives an empty index and a warning: the page then draws no pictures. The fonts are not
copied: the page loads them as WOFF2 under names of their own (tools/web/publish.py).
"""
import os
import shutil
import struct
import sys


def png_size(head):
    if head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR":
        return struct.unpack(">II", head[16:24])
    return None


def jpeg_size(data):
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            i += 2
            continue
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + length
    return None


def size_of(path):
    with open(path, "rb") as f:
        data = f.read()
    return png_size(data[:24]) or jpeg_size(data) or (0, 0)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, dest = sys.argv[1], sys.argv[2]
    os.makedirs(dest, exist_ok=True)
    lines, wanted = [], {"index.tsv"}
    if source and os.path.isdir(source):
        for root, dirs, files in os.walk(source):
            if root == source and "fonts" in dirs:
                dirs.remove("fonts")
            dirs.sort()
            for name in sorted(files):
                src = os.path.join(root, name)
                rel = os.path.relpath(src, source).replace(os.sep, "/")
                if "\t" in rel or "\n" in rel:
                    continue
                wanted.add(rel)
                out = os.path.join(dest, rel)
                st = os.stat(src)
                if not os.path.exists(out) or os.stat(out).st_mtime_ns != st.st_mtime_ns \
                        or os.stat(out).st_size != st.st_size:
                    os.makedirs(os.path.dirname(out), exist_ok=True)
                    shutil.copy2(src, out)
                w, h = size_of(src)
                lines.append(f"{rel}\t{w}\t{h}")
    else:
        print(f"stage_assets: no assets at '{source}': the page draws no pictures "
              "(build the default preset first)", file=sys.stderr)
    for root, _, files in os.walk(dest):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), dest).replace(os.sep, "/")
            # Gzip twins (tools/web/compress.py) stay while their file does.
            if rel not in wanted and not (rel.endswith(".gz") and rel[:-3] in wanted):
                os.remove(os.path.join(root, name))
    index = "\n".join(lines) + ("\n" if lines else "")
    path = os.path.join(dest, "index.tsv")
    if not os.path.exists(path) or open(path).read() != index:
        with open(path, "w") as f:
            f.write(index)


if __name__ == "__main__":
    main()
