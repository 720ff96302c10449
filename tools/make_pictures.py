#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Make the pictures of the README and the AppStream data (docs/*.png) from
headless runs of the real program, and the page's picture from the page in
Debian's chromium.

    make_pictures.py [--quendolin BINARY] [--page-dir DIR] [--out DIR]

Needs Debian's python3-pil; the page's picture also needs node, chromium and
tests/web's playwright-core (npm ci in tests/web), and is skipped without them.
Shots are stretched to 4:3, as the suite's screen shows them.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[1]
START = "2026-12-20 10:10:00.00"
SIZE = (640, 480)

# name: (what it shows, headless script whose last shot is the picture)
PICTURES = {
    "main-menu": ("The main menu", "wait 1.5\nshot picture\n"),
    "clock": ("The cuckoo clock says the time in German",
              "key Enter\nwait 6\nshot picture\n"),
    "game": ("Stell die Uhr! asks for a time in words",
             "key Enter\nwait 5\nkey F8\nwait 1\nkey x x x x Enter x Enter\nwait 1\nkey F5 F5 F5\nwait 1\nshot picture\n"),
    "quiz": ("The quiz: write the time shown in German words",
             "key Enter\nwait 5\nkey F10\nwait 1\nkey x x x Enter x Enter x Enter\nwait 1\ntype Es ist\nwait 0.5\nshot picture\n"),
    "calendar": ("The calendar answers Der Wievielte ist heute?",
                 "wait 3.5\nkey Space Enter\nwait 8\nshot picture\n"),
    "conversion": ("A table between American and metric measures",
                   "wait 3\nkey Space Space Enter\nwait 0.5\nkey Down Down Down Enter\nwait 0.5\nkey Down Down Down\nwait 0.3\nshot picture\n"),
}


def shoot(binary, script_text, tmp):
    script = Path(tmp) / "picture.script"
    script.write_text(script_text)
    out = Path(tmp) / "out"
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([str(binary), "--headless", "--script", str(script), "--out", str(out), "--start", START],
                   check=True)
    with Image.open(out / "picture.png") as shot:
        return shot.convert("RGB")


def save(image, path):
    image.resize(SIZE, Image.Resampling.LANCZOS).save(path, optimize=True)
    print(f"made {path.relative_to(ROOT) if path.is_relative_to(ROOT) else path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quendolin", type=Path, default=ROOT / "build-release" / "quendolin")
    parser.add_argument("--page-dir", type=Path, default=ROOT / "build-web" / "page")
    parser.add_argument("--out", type=Path, default=ROOT / "docs")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, (_, script) in PICTURES.items():
            save(shoot(args.quendolin, script, tmp), args.out / f"{name}.png")
        if not (args.page_dir / "index.html").exists() or not shutil.which("node"):
            print("no page picture: build the page (./web.sh --build) and install node", file=sys.stderr)
            return 0
        raw = Path(tmp) / "page.png"
        env = dict(os.environ, QUENDOLIN_PAGE_DIR=str(args.page_dir))
        subprocess.run(["node", str(ROOT / "tests" / "web" / "picture.mjs"), str(raw)], check=True, env=env)
        with Image.open(raw) as page:
            page.convert("RGB").save(args.out / "web-page.png", optimize=True)
        print(f"made {args.out / 'web-page.png'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
