# SPDX-License-Identifier: GPL-3.0-or-later
"""Run with: python3 -m unittest discover tools/font"""
import gzip
import struct
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_font as mf  # noqa: E402

ASSET = mf.DEFAULT_OUT.read_bytes()
G = [ASSET[c * 14:(c + 1) * 14] for c in range(256)]


def set_glyph(font, code, rows):
    font[code * 14:(code + 1) * 14] = bytes(rows)


class PsfReading(unittest.TestCase):
    # Glyph 0 is 'A', plus a sequence starting with 'B' that must not claim
    # 'B'; glyph 1 is 'B' and 'C'.
    GLYPHS = [bytes(range(14)), bytes(range(14, 28))]
    WANT = {ord('A'): 0, ord('B'): 1, ord('C'): 1}

    def psf1(self):
        body = b''.join(self.GLYPHS) + bytes(14 * 254)
        u16 = lambda *cps: struct.pack(f'<{len(cps)}H', *cps)
        table = (u16(ord('A'), 0xFFFE, ord('B'), 0x301, 0xFFFF)
                 + u16(ord('B'), ord('C'), 0xFFFF) + u16(0xFFFF) * 254)
        return b'\x36\x04\x02\x0e' + body + table

    def psf2(self, width=8, height=14):
        size = height * ((width + 7) // 8)
        header = b'\x72\xb5\x4a\x86' + struct.pack('<7I', 0, 32, 1, 2, size, height, width)
        table = 'A'.encode() + b'\xfe' + 'B\u0301'.encode() + b'\xff' + b'BC\xff'
        return header + b''.join(g.ljust(size, b'\0') for g in self.GLYPHS) + table

    def read(self, data, name):
        with tempfile.TemporaryDirectory() as d:
            path = Path(d, name)
            path.write_bytes(data)
            return mf.read_psf(path)

    def test_both_formats_and_gzip(self):
        for name, data in [('v1.psf', self.psf1()), ('v2.psf', self.psf2()),
                           ('v2.psf.gz', gzip.compress(self.psf2()))]:
            with self.subTest(name):
                glyphs, cmap = self.read(data, name)
                self.assertEqual(glyphs[:2], self.GLYPHS)
                self.assertEqual(cmap, self.WANT)

    def test_rejects_other_cell_sizes(self):
        with self.assertRaisesRegex(ValueError, '8x16'):
            self.read(self.psf2(height=16), 'tall.psf')


class Conversion(unittest.TestCase):
    def cmap_without(self, *codes):
        return {cp: c for c, cp in enumerate(mf.cp437_to_unicode())
                if c not in codes and c != 0}

    def test_fallbacks_fill_gaps_and_real_gaps_fail(self):
        cmap = self.cmap_without(0x10, 0x86)
        cmap[0x25B6] = 0x10  # ► only present as ▶
        font, drawn = mf.convert(G, cmap)
        self.assertEqual(drawn, [0x86])
        self.assertEqual(font[0x10 * 14:0x11 * 14], G[0x10])
        self.assertEqual(font[0x86 * 14:0x87 * 14], mf.DRAWN[0x86])
        with self.assertRaisesRegex(ValueError, '0xe1'):
            mf.convert(G, self.cmap_without(0xE1))

    @unittest.skipUnless(mf.DEFAULT_PSF.exists(), 'source font not installed')
    def test_rebuild_reproduces_asset(self):
        self.assertEqual(mf.convert(*mf.read_psf(mf.DEFAULT_PSF))[0], ASSET)


class Check(unittest.TestCase):
    def test_asset_passes(self):
        self.assertEqual(mf.check(ASSET), [])

    def test_catches_faults(self):
        cases = [
            ('double line folded onto single', '205', lambda f: set_glyph(f, 0xCD, G[0xC4])),
            ('blank umlaut', '132', lambda f: set_glyph(f, 0x84, bytes(14))),
            ('umlaut replaced by grave', '132', lambda f: set_glyph(f, 0x84, G[0x85])),
            ('double line drawn as one thick stroke', 'reference double',
             lambda f: set_glyph(f, 0xBA, [0x38] * 14)),
            ('corner stroke stops short of the edge', '217',
             lambda f: set_glyph(f, 0xD9, [r & 0x7F for r in G[0xD9]])),
            ('corner stroke one row off', '217',
             lambda f: set_glyph(f, 0xD9, G[0xD9][1:] + b'\0')),
            ('arrows swapped', '24',
             lambda f: (set_glyph(f, 0x18, G[0x19]), set_glyph(f, 0x19, G[0x18]))),
            ('left arrow mirrored', '27',
             lambda f: set_glyph(f, 0x1B, [int(f'{r:08b}'[::-1], 2) for r in G[0x1B]])),
            ('upper half block drawn as lower', '223', lambda f: set_glyph(f, 0xDF, G[0xDC])),
            ('NBSP not blank', '255', lambda f: set_glyph(f, 0xFF, G[ord('x')])),
            ('truncated file', 'size', lambda f: f.__delitem__(slice(-1, None))),
        ]
        for label, needle, mutate in cases:
            with self.subTest(label):
                font = bytearray(ASSET)
                mutate(font)
                fails = mf.check(bytes(font))
                self.assertTrue(any(needle in f for f in fails), fails)


if __name__ == '__main__':
    unittest.main()
