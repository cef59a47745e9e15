#!/usr/bin/env python3
"""tools/colour-check: its colour difference against the published CIEDE2000 test pairs, its PNG
reader on every row filter, and a run over a small picture of four flat colours."""
import importlib.machinery
import importlib.util
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "colour-check")


def load_tool():
    loader = importlib.machinery.SourceFileLoader("colour_check", TOOL)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("colour_check", loader))
    loader.exec_module(module)
    return module


cc = load_tool()


def png_with_filters(width, rows, filters):
    """An RGB PNG whose row y is stored with filter filters[y] (the encoder's side of each)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw, above = b"", bytes(3 * width)
    for row, kind in zip(rows, filters):
        out = bytearray()
        for i, v in enumerate(row):
            a = row[i - 3] if i >= 3 else 0
            b = above[i]
            c = above[i - 3] if i >= 3 else 0
            p = a + b - c
            paeth = a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c
            predictor = [0, a, b, (a + b) >> 1, paeth][kind]
            out.append((v - predictor) & 0xFF)
        raw += bytes([kind]) + bytes(out)
        above = row
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


class ColourDifference(unittest.TestCase):
    def test_the_published_test_pairs(self):
        # Sharma, Wu and Dalal (2005), pairs 1, 7, 13, 17, 19, 25 and 34.
        pairs = [((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
                 ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
                 ((50.0, 2.4900, -0.0010), (50.0, -2.4900, 0.0011), 7.2195),
                 ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
                 ((50.0, 2.5, 0.0), (50.0, 0.0, -2.5), 4.3065),
                 ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
                 ((2.0776, 0.0795, -1.1350), (0.9033, -0.0636, -0.5514), 0.9082)]
        for lab1, lab2, expected in pairs:
            self.assertAlmostEqual(cc.ciede2000(lab1, lab2), expected, places=4, msg=(lab1, lab2))
            self.assertAlmostEqual(cc.ciede2000(lab2, lab1), expected, places=4, msg="symmetric")

    def test_greys_stay_grey_and_white_is_the_lab_white(self):
        self.assertAlmostEqual(cc.lab((255, 255, 255))[0], 100.0, places=2)
        for matrix in cc.DEFICIENCIES.values():
            for v in (0, 60, 128, 255):
                seen = cc.simulate((v, v, v), matrix)
                self.assertTrue(all(abs(c - v) <= 1 for c in seen), (v, seen))


class PngReader(unittest.TestCase):
    def test_every_row_filter_reads_back(self):
        width = 5
        rows = [bytes((17 * (x + y) + 3 * k) % 256 for x in range(width) for k in range(3)) for y in range(5)]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "filters.png")
            with open(path, "wb") as f:
                f.write(png_with_filters(width, rows, [0, 1, 2, 3, 4]))
            w, h, read = cc.read_png(path)
            self.assertEqual((w, h), (width, 5))
            self.assertEqual([bytes(r) for r in read], rows)
            out = os.path.join(d, "again.png")
            cc.write_png(out, w, h, read)
            self.assertEqual([bytes(r) for r in cc.read_png(out)[2]], rows)


class Run(unittest.TestCase):
    COLOURS = [(151, 46, 26), (136, 26, 149), (32, 114, 102), (60, 26, 149)]

    def picture(self, folder):
        # Four flat 8 x 8 squares side by side, one letter-sized speck of white in the first.
        rows = []
        for y in range(8):
            row = bytearray()
            for c in self.COLOURS:
                row += bytes(c) * 8
            rows.append(row)
        rows[3][3 * 3:3 * 3 + 3] = b"\xff\xff\xff"
        path = os.path.join(folder, "shot.png")
        cc.write_png(path, 32, 8, rows)
        return path

    def run_tool(self, *args):
        return subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)

    def test_prints_the_closest_pair_per_vision_and_writes_three_pictures(self):
        with tempfile.TemporaryDirectory() as d:
            shot = self.picture(d)
            r = self.run_tool(shot, "--at", "A=3,3", "--at", "B=12,4", "--at", "C=20,4", "--at", "D=28,4",
                              "--out", os.path.join(d, "out"))
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("A #972E1A", r.stdout, "the speck does not change the sampled colour")
            normal = next(line for line in r.stdout.splitlines() if line.startswith("normal"))
            samples = list(zip("ABCD", self.COLOURS))
            d2000, n1, n2 = cc.closest_pair(samples, cc.ciede2000)
            self.assertIn(f"{d2000:5.1f} ({n1} / {n2})", normal)
            self.assertEqual({n1, n2}, {"B", "D"})
            for vision, matrix in cc.DEFICIENCIES.items():
                w, h, rows = cc.read_png(os.path.join(d, "out", f"shot-{vision}.png"))
                self.assertEqual((w, h), (32, 8))
                self.assertEqual(tuple(rows[0][36:39]), cc.simulate(self.COLOURS[1], matrix))

    def test_wrong_points_are_usage_errors(self):
        with tempfile.TemporaryDirectory() as d:
            shot = self.picture(d)
            cases = [["--at", "1,1", "--at", "2,2", "--at", "3,3"],
                     ["--at", "1,1", "--at", "2,2", "--at", "3,3", "--at", "40,1"],
                     ["--at", "1,1", "--at", "2,2", "--at", "3,3", "--at", "x"]]
            for args in cases:
                r = self.run_tool(shot, *args)
                self.assertEqual(r.returncode, 2, args)
            r = self.run_tool(os.path.join(d, "missing.png"), "--at", "1,1", "--at", "2,2", "--at", "3,3",
                              "--at", "4,4")
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("missing.png", r.stderr)


if __name__ == "__main__":
    unittest.main()
