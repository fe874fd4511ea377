#!/usr/bin/env python3
"""Writes a gzip twin (NAME.gz) beside every compressible file of the web app's folder whose
twin is missing or older, and removes twins whose file is gone; velk-service sends the twin to
browsers that accept gzip.

    compress.py FOLDER
"""
import gzip
import os
import sys

COMPRESSIBLE = (".wasm", ".js", ".css", ".html", ".ttf", ".otf", ".tsv", ".json",
                ".webmanifest", ".svg", ".txt")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for root, _, files in os.walk(sys.argv[1]):
        for name in files:
            path = os.path.join(root, name)
            if name.endswith(".gz"):
                if not os.path.exists(path[:-3]):
                    os.remove(path)
                continue
            if not name.endswith(COMPRESSIBLE):
                continue
            twin = path + ".gz"
            if os.path.exists(twin) and os.stat(twin).st_mtime_ns >= os.stat(path).st_mtime_ns:
                continue
            with open(path, "rb") as f:
                data = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with open(twin + ".part", "wb") as f:
                f.write(data)
            os.replace(twin + ".part", twin)


if __name__ == "__main__":
    main()
