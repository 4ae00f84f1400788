"""The characters the game can show: every text of the built content (strings, crosswords,
stories, property lists, credits), every text cell of its databases, the non-ASCII characters of
the code's own string literals, and printable ASCII (numbers and formats built in code)."""
import re
import sqlite3
from pathlib import Path

TEXT_SUFFIXES = {".xml", ".plist", ".txt", ".md", ".tsv"}
CODE_DIRS = ("game", "app", "engine")


def blank(c):
    """Characters that leave no ink, so no font needs them."""
    return (c <= 0x20 or 0x7F <= c <= 0xA0 or c in (0xAD, 0x3000, 0xFEFF) or
            0x2000 <= c <= 0x200F or 0x2028 <= c <= 0x202F or 0xFE00 <= c <= 0xFE0F)


def database(path):
    with open(path, "rb") as f:
        return f.read(16) == b"SQLite format 3\0"


def database_texts(path):
    con = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        tables = [r[0] for r in con.execute("SELECT name FROM sqlite_master WHERE type='table'")]
        for t in tables:
            for row in con.execute(f'SELECT * FROM "{t}"'):
                for v in row:
                    if isinstance(v, str):
                        yield v
    finally:
        con.close()


def content_texts(assets):
    """(file, text) of every text the built asset tree holds."""
    for p in sorted(Path(assets).rglob("*")):
        if not p.is_file() or "CMakeFiles" in p.parts:
            continue
        if p.suffix in TEXT_SUFFIXES:
            yield p, p.read_text(encoding="utf-8", errors="replace")
        elif p.suffix == "" and database(p):
            for t in database_texts(p):
                yield p, t


def code_texts(source):
    literal = re.compile(r'"(?:[^"\\\n]|\\.)*"')
    for d in CODE_DIRS:
        for p in sorted((Path(source) / d).rglob("*")):
            if p.suffix in (".cpp", ".h") and p.is_file():
                for m in literal.finditer(p.read_text(encoding="utf-8", errors="replace")):
                    yield p, m.group(0)


def game_characters(assets, source):
    chars = set(range(0x21, 0x7F))
    for _, text in list(content_texts(assets)) + list(code_texts(source)):
        chars.update(ord(ch) for ch in text if not blank(ord(ch)))
    chars.discard(0xFFFD)  # a replacement for undecodable bytes, not content
    return chars


def default_fonts():
    """The faces the desktop build finds through fontconfig: the Chinese face, then DejaVu."""
    candidates = ["/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
    return [c for c in candidates if Path(c).exists()]
