#!/usr/bin/python3
"""The site's fonts, cut down to the characters the game shows, still hold every character of
every content file (strings, crosswords, stories, property lists, the databases' texts).

Usage: font_test.py ASSET_DIR FONT_DIR (the desktop build's asset tree, build-web/site-fonts)
"""
import sqlite3
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT = {".xml", ".plist", ".txt", ".md", ".tsv"}
ASSETS = FONTS = None


def inkless(c):
    return c.isspace() or ord(c) < 0x20 or 0x200B <= ord(c) <= 0x200F or c in "\ufeff\u00ad"


def content_characters(assets):
    """{character: first file holding it}, read afresh from the asset tree."""
    found = {}
    for p in sorted(Path(assets).rglob("*")):
        if not p.is_file() or "CMakeFiles" in p.parts:
            continue
        texts = []
        if p.suffix in TEXT:
            texts = [p.read_text(encoding="utf-8")]
        elif p.suffix == "" and p.read_bytes()[:16] == b"SQLite format 3\0":
            con = sqlite3.connect(f"file:{p}?mode=ro", uri=True)
            for (t,) in con.execute("SELECT name FROM sqlite_master WHERE type='table'"):
                texts += [v for row in con.execute(f'SELECT * FROM "{t}"') for v in row
                          if isinstance(v, str)]
            con.close()
        for text in texts:
            for c in text:
                if not inkless(c):
                    found.setdefault(c, str(p.relative_to(assets)))
    return found


def missing(chars, fonts):
    covered = set()
    for f in fonts:
        covered |= set(TTFont(str(f), fontNumber=0).getBestCmap())
    return {c: where for c, where in chars.items() if ord(c) not in covered}


class FontSubset(unittest.TestCase):
    def test_every_content_character_is_in_the_fonts(self):
        fonts = sorted(Path(FONTS).glob("*.ttf"))
        self.assertTrue(fonts, f"no fonts in {FONTS}")
        chars = content_characters(ASSETS)
        self.assertGreater(len(chars), 1000)
        gone = missing(chars, fonts)
        self.assertFalse(gone, "not in the site's fonts: " +
                         ", ".join(f"{c} (U+{ord(c):04X}, {w})" for c, w in list(gone.items())[:20]))

    def test_a_character_cut_from_the_font_is_found_missing(self):
        first = sorted(Path(FONTS).glob("*.ttf"))[0]
        font = TTFont(str(first))
        keep = sorted(set(font.getBestCmap()) - {ord("诗")})
        sub = subset.Subsetter()
        sub.populate(unicodes=keep)
        sub.subset(font)
        with tempfile.TemporaryDirectory() as d:
            cut = Path(d) / "cut.ttf"
            font.save(str(cut))
            self.assertEqual(missing({"诗": "a verse", "字": "a title"}, [cut]), {"诗": "a verse"})


if __name__ == "__main__":
    ASSETS, FONTS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
