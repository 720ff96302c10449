#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints one line per shot under a folder: its name and a digest of its RGB pixels."""
import hashlib
import pathlib
import sys

from PIL import Image

root = pathlib.Path(sys.argv[1])
for png in sorted(root.glob("*/*.png")):
    with Image.open(png) as image:
        digest = hashlib.sha256(image.convert("RGB").tobytes()).hexdigest()[:16]
    print(f"{png.relative_to(root)} {digest}")
for tones in sorted(root.glob("*/tones.tsv")):
    print(f"{tones.relative_to(root)} {hashlib.sha256(tones.read_bytes()).hexdigest()[:16]}")
