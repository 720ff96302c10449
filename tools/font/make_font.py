#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build assets/font-8x14.bin (256 CP437 glyphs x 14 rows, bit 7 = left) from
a Terminus 8x14 PSF console font.

    make_font.py [--psf FILE] [--out FILE] [--preview PNG]
    make_font.py --check [--out FILE]
"""
import argparse
import gzip
import struct
import sys
import unicodedata
import zlib
from pathlib import Path

W, H = 8, 14
ROOT = Path(__file__).resolve().parents[2]
DEFAULT_PSF = Path('/usr/share/consolefonts/FullGreek-Terminus14.psf.gz')
DEFAULT_OUT = ROOT / 'assets' / 'font-8x14.bin'

# On screen 0x01-0x1F and 0x7F are symbols, not control codes.
LOW = '\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'


def cp437_to_unicode():
    table = [ord(c) for c in LOW]
    table += [ord(bytes([b]).decode('cp437')) for b in range(0x20, 0x100)]
    table[0x7F] = 0x2302  # ⌂
    return table


# The font carries these pointers only as the equivalent triangles.
ALIASES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

# Glyphs the font lacks, drawn to match its own accents, ring and bowls.
DRAWN_CODES = (0x86, 0x8D, 0x8F, 0x95)  # å ì Å ò
DRAWN_ART = """
........ ........ ...##... ........
........ ........ ..#..#.. ........
...##... ..#..... ...##... ...#....
..#..#.. ...#.... ........ ....#...
...##... ........ ..####.. ........
..####.. ..##.... .#....#. ..####..
......#. ...#.... .#....#. .#....#.
..#####. ...#.... .######. .#....#.
.#....#. ...#.... .#....#. .#....#.
.#....#. ...#.... .#....#. .#....#.
.#....#. ...#.... .#....#. .#....#.
..#####. ..###... .#....#. ..####..
........ ........ ........ ........
........ ........ ........ ........
"""


def parse_art(art, codes):
    rows = [line.split() for line in art.strip().splitlines()]
    assert len(rows) == H and all(len(r) == len(codes) for r in rows)
    return {code: bytes(int(r[i].replace('#', '1').replace('.', '0'), 2)
                        for r in rows)
            for i, code in enumerate(codes)}


DRAWN = parse_art(DRAWN_ART, DRAWN_CODES)


def read_psf(path):
    """Return (glyph bitmaps, {code point: glyph index}) of a PSF1/PSF2 file."""
    data = Path(path).read_bytes()
    if data[:2] == b'\x1f\x8b':
        data = gzip.decompress(data)
    cmap = {}
    if data[:2] == b'\x36\x04':
        mode, size = data[2], data[3]
        count, width, height, start = (512 if mode & 1 else 256), 8, size, 4
        has_table = mode & 2
    elif data[:4] == b'\x72\xb5\x4a\x86':
        _, start, flags, count, size, height, width = struct.unpack_from('<7I', data, 4)
        has_table = flags & 1
    else:
        raise ValueError(f'{path}: not a PSF font')
    if (width, height) != (W, H) or size != H:
        raise ValueError(f'{path}: glyphs are {width}x{height}, need {W}x{H}')
    if not has_table:
        raise ValueError(f'{path}: no Unicode table')
    glyphs = [data[start + i * size:start + (i + 1) * size] for i in range(count)]
    pos = start + count * size
    for i in range(count):
        # Only the single code points before the first sequence marker count;
        # sequences (base + combining marks) describe composed forms.
        if data[:2] == b'\x36\x04':
            entries = []
            while (u := struct.unpack_from('<H', data, pos)[0]) != 0xFFFF:
                entries.append(u)
                pos += 2
            pos += 2
            singles = entries[:entries.index(0xFFFE)] if 0xFFFE in entries else entries
        else:
            end = data.index(b'\xff', pos)
            singles = [ord(c) for c in data[pos:end].split(b'\xfe')[0].decode('utf-8')]
            pos = end + 1
        for u in singles:
            cmap.setdefault(u, i)
    return glyphs, cmap


def convert(glyphs, cmap):
    """Return (font bytes, CP437 codes taken from DRAWN)."""
    out, drawn = bytearray(), []
    for code, cp in enumerate(cp437_to_unicode()):
        idx = cmap.get(cp, cmap.get(ALIASES.get(cp)))
        if code == 0:
            out += bytes(H)
        elif idx is not None:
            out += glyphs[idx]
        elif code in DRAWN:
            out += DRAWN[code]
            drawn.append(code)
        else:
            raise ValueError(f'no glyph for CP437 {code:#04x} (U+{cp:04X}); add one to DRAWN')
    return bytes(out), drawn


# --- checks ----------------------------------------------------------------

UMLAUTS = {0x84: 'a', 0x94: 'o', 0x81: 'u', 0x8E: 'A', 0x99: 'O', 0x9A: 'U'}
REQUIRED = sorted({*range(33, 127), *UMLAUTS, 0xE1, 0xAB, 0x18, 0x19, 0x1A, 0x1B,
                   *range(0xB3, 0xDB), *range(0xDB, 0xE0)})
BLOCKS = {0xDB: [0xFF] * 14, 0xDC: [0] * 7 + [0xFF] * 7, 0xDD: [0xF0] * 14,
          0xDE: [0x0F] * 14, 0xDF: [0xFF] * 7 + [0] * 7}
ARROWS = {0x18: (1, -1), 0x19: (1, 1), 0x1A: (0, 1), 0x1B: (0, -1)}  # axis, head side
DIRS = {'UP': 'U', 'DOWN': 'D', 'LEFT': 'L', 'RIGHT': 'R',
        'VERTICAL': 'UD', 'HORIZONTAL': 'LR'}


def box_arms(code):
    """{'U'|'D'|'L'|'R': 'LIGHT'|'DOUBLE'} from the character's Unicode name."""
    words = unicodedata.name(chr(cp437_to_unicode()[code])).split()[2:]
    if words[0] in ('LIGHT', 'DOUBLE'):  # "LIGHT UP AND LEFT"
        return {d: words[0] for w in words[1:] if w != 'AND' for d in DIRS[w]}
    # "DOWN SINGLE AND RIGHT DOUBLE"
    return {d: ('LIGHT' if weight == 'SINGLE' else 'DOUBLE')
            for part, weight in zip(words[0::3], words[1::3]) for d in DIRS[part]}


def pixel(g, x, y):
    return g[y] >> (7 - x) & 1


def edge(g, side):
    """Lit positions along one cell edge."""
    if side in 'UD':
        y = 0 if side == 'U' else H - 1
        return frozenset(x for x in range(W) if pixel(g, x, y))
    x = 0 if side == 'L' else W - 1
    return frozenset(y for y in range(H) if pixel(g, x, y))


def runs(positions):
    return sum(1 for p in positions if p - 1 not in positions)


def check(font):
    """Return a list of failures; empty means the font is usable."""
    if len(font) != 256 * H:
        return [f'size is {len(font)} bytes, expected {256 * H}']
    glyph = [font[c * H:(c + 1) * H] for c in range(256)]
    name = lambda c: f'{c} ({chr(cp437_to_unicode()[c])!r})'
    fails = [f'{name(c)} must be blank' for c in (0, 32, 255) if any(glyph[c])]
    seen = {}
    for c in REQUIRED:
        if not any(glyph[c]):
            fails.append(f'{name(c)} is blank')
        elif glyph[c] in seen:
            fails.append(f'{name(c)} has the same bitmap as {name(seen[glyph[c]])}')
        else:
            seen[glyph[c]] = c

    # Lines join across cells only if every arm meets the edge exactly where
    # the plain straight lines do.
    ref = {('UD', 'LIGHT'): edge(glyph[0xB3], 'U'), ('UD', 'DOUBLE'): edge(glyph[0xBA], 'U'),
           ('LR', 'LIGHT'): edge(glyph[0xC4], 'L'), ('LR', 'DOUBLE'): edge(glyph[0xCD], 'L')}
    for (axis, weight), pos in ref.items():
        if runs(pos) != (1 if weight == 'LIGHT' else 2):
            fails.append(f'reference {weight.lower()} line {axis} meets the edge at {sorted(pos)}')
    for c in range(0xB3, 0xDB):
        arms = box_arms(c)
        for side in 'UDLR':
            axis = 'UD' if side in 'UD' else 'LR'
            want = ref[axis, arms[side]] if side in arms else frozenset()
            if edge(glyph[c], side) != want:
                fails.append(f'{name(c)} edge {side} lit at {sorted(edge(glyph[c], side))},'
                             f' expected {sorted(want)}')

    for c, rows in BLOCKS.items():
        if list(glyph[c]) != rows:
            fails.append(f'{name(c)} is not the expected block')

    for c, (axis, side) in ARROWS.items():
        ink = [(x, y) for y in range(H) for x in range(W) if pixel(glyph[c], x, y)]
        if not ink:
            continue
        vals = [p[axis] for p in ink]
        # The head is the heavy end.
        if (sum(vals) / len(vals) - (min(vals) + max(vals)) / 2) * side <= 0:
            fails.append(f'{name(c)} does not point the right way')

    for c, base in UMLAUTS.items():
        g, b = glyph[c], glyph[ord(base)]
        top = next((y for y in range(H) if g[y]), H)
        base_top = next((y for y in range(H) if b[y]), H)
        dots = frozenset(x for x in range(W) if pixel(g, x, top)) if top < H else frozenset()
        if top >= base_top or runs(dots) != 2:
            fails.append(f'{name(c)} has no diaeresis above {base!r}')
    return fails


# --- preview ---------------------------------------------------------------

def write_preview(font, path, scale=2, gap=2):
    """16x16 grid PNG, gray gaps between cells so edge joins stay visible."""
    cw, ch = W * scale + gap, H * scale + gap
    rows = []
    for py in range(16 * ch):
        line = bytearray([0])  # filter: none
        for px in range(16 * cw):
            c, x, y = (py // ch) * 16 + px // cw, (px % cw), (py % ch)
            if x >= W * scale or y >= H * scale:
                line.append(128)
            else:
                line.append(0 if pixel(font[c * H:(c + 1) * H], x // scale, y // scale) else 255)
        rows.append(bytes(line))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body
                + struct.pack('>I', zlib.crc32(kind + body)))
    Path(path).write_bytes(b'\x89PNG\r\n\x1a\n'
                           + chunk(b'IHDR', struct.pack('>IIBBBBB', 16 * cw, 16 * ch, 8, 0, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(b''.join(rows)))
                           + chunk(b'IEND', b''))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--psf', type=Path, default=DEFAULT_PSF)
    ap.add_argument('--out', type=Path, default=DEFAULT_OUT)
    ap.add_argument('--check', action='store_true', help='verify --out instead of building it')
    ap.add_argument('--preview', type=Path, help='also write a PNG of all glyphs')
    args = ap.parse_args(argv)

    if args.check:
        fails = check(args.out.read_bytes())
        for f in fails:
            print('FAIL:', f)
        print(f'{args.out}: {len(fails)} failure(s)')
        return 1 if fails else 0

    font, drawn = convert(*read_psf(args.psf))
    fails = check(font)
    if fails:
        print('\n'.join('FAIL: ' + f for f in fails))
        return 1
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(font)
    if args.preview:
        write_preview(font, args.preview)
    print(f'wrote {args.out} from {args.psf.name}; drawn here:',
          ' '.join(f'{c}={chr(cp437_to_unicode()[c])}' for c in drawn) or 'none')
    return 0


if __name__ == '__main__':
    sys.exit(main())
