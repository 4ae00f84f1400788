"""Plays the first level of each game by touch, every tap point read from the game's scene dump,
on any game that offers dump(), tap(x, y) in design points and wait(seconds): the page in a
browser (browser_test.py) or the desktop build's scripted driver.

The answers come from the built content: the idiom list, the verse database, the crossword file.
"""
import plistlib
import sqlite3
import time
from pathlib import Path

SETTLE = 20  # longest real wait for a screen to appear and come to rest, seconds
FADE = 0.7   # screens fade into each other in 0.5 s and take no touch meanwhile


class Failed(Exception):
    pass


class Dump:
    """One scene dump: the nodes in depth-first order, with their parent links."""

    def __init__(self, nodes):
        self.nodes = nodes
        self.parent = []
        stack = []
        for n in nodes:
            while stack and nodes[stack[-1]]["depth"] >= n["depth"]:
                stack.pop()
            self.parent.append(stack[-1] if stack else -1)
            stack.append(len(self.parent) - 1)

    def screen(self):
        return self.nodes[1]["class"] if len(self.nodes) > 1 else ""

    def under(self, i):
        """Indexes of every node below node i."""
        depth = self.nodes[i]["depth"]
        j = i + 1
        while j < len(self.nodes) and self.nodes[j]["depth"] > depth:
            yield j
            j += 1

    def children(self, i):
        return [j for j in self.under(i) if self.parent[j] == i]

    def find(self, pred, within=0):
        return [j for j in self.under(within) if pred(self.nodes[j])]

    def first(self, pred, within=0):
        found = self.find(pred, within)
        return found[0] if found else -1


class Walk:
    def __init__(self, game, log=print):
        self.game = game
        self.log = log
        self.scene = None

    def look(self):
        self.scene = Dump(self.game.dump())
        return self.scene

    def until(self, ready, what, step=0.25):
        """Dumps until ready(dump) holds twice in a row with the same answer (at rest)."""
        last = None
        end = time.monotonic() + SETTLE
        while time.monotonic() < end:
            d = self.look()
            now = ready(d)
            if now is not None and now is not False and now == last:
                return now
            last = now
            self.game.wait(step)
        raise Failed(f"waited {SETTLE} s for {what}; the screen is {self.scene.screen()}")

    def arrive(self, screen):
        self.until(lambda d: d.screen() == screen, screen)
        self.game.wait(FADE)
        return self.look()

    def tap(self, x, y):
        self.game.tap(x, y)

    def start_button(self, picture):
        def at(d):
            if d.screen() != "StartLayer":
                return None
            i = d.first(lambda n: n["class"] == "MenuItemImage" and n["image"] == picture)
            return (d.nodes[i]["x"], d.nodes[i]["y"]) if i >= 0 else None
        x, y = self.until(at, f"the start menu's {picture}")
        self.tap(x, y)

    def chapter_one(self, enabled_picture):
        d = self.arrive("SelectPassLayer")
        for c in d.find(lambda n: n["class"] == "TableViewCell"):
            kids = [d.nodes[k] for k in d.children(c)]
            if any(k["class"] == "LabelAtlas" and k["text"] == "1" for k in kids):
                bg = next((k for k in kids if k["image"] == enabled_picture), None)
                if bg:
                    cell = d.nodes[c]
                    return self.tap(cell["x"] + bg["w"] / 2, cell["y"] + bg["h"] / 2)
        raise Failed("chapter 1 is not shown open")

    def level_one(self):
        d = self.arrive("LevelView")
        for i in d.find(lambda n: n["tag"] == 100 and n["image"] == "level/unlock_level.png"):
            if any(d.nodes[k]["text"] == "1" for k in d.under(i)):
                return self.tap(d.nodes[i]["x"], d.nodes[i]["y"])
        raise Failed("level 1 is not open on the level pages")

    def finished(self, dialog):
        self.until(lambda d: d.first(lambda n: n["class"] == dialog) >= 0, f"the {dialog}")


def chars(s):
    return list(s)


def play_xxl(walk, assets, source):
    idioms = set()
    for line in (Path(source) / "assets/content/xxl/idioms.tsv").read_text().splitlines():
        field = line.split("\t")[0]
        if len(field) == 4:
            idioms.add(field)
    walk.start_button("xxlstart1.png")
    walk.chapter_one("bg_item_enable.png")
    walk.level_one()

    def board(d):
        if d.screen() != "XXL_GameLayer":
            return None
        blocks = d.find(lambda n: n["class"] == "XXL_Block" and n["visible"])
        return tuple((d.nodes[b]["text"], d.nodes[b]["x"], d.nodes[b]["y"]) for b in blocks) or None
    tiles = list(walk.until(board, "the idiom board at rest"))
    # The board is the level's idioms and nothing else: find a set of them that uses every tile.
    by_char = {}
    for i, (ch, _, _) in enumerate(tiles):
        by_char.setdefault(ch, []).append(i)
    candidates = [w for w in idioms if all(w.count(c) <= len(by_char.get(c, [])) for c in w)]

    def cover(free, chosen):
        if not free:
            return chosen
        for w in candidates:
            pick, taken = [], set()
            for c in w:
                i = next((i for i in by_char.get(c, []) if i in free and i not in taken), None)
                if i is None:
                    break
                pick.append(i)
                taken.add(i)
            if len(pick) == 4 and min(free) in taken:
                found = cover(free - taken, chosen + [pick])
                if found:
                    return found
        return None
    plan = cover(set(range(len(tiles))), [])
    if not plan:
        raise Failed("no idioms of the list make up the board: " + "".join(t[0] for t in tiles))
    for pick in plan:
        for i in pick:
            walk.tap(tiles[i][1], tiles[i][2])
            walk.game.wait(0.1)
        walk.game.wait(1.2)
    walk.finished("XXL_FinishDlgLayer")
    return "".join("".join(tiles[i][0] for i in p) + " " for p in plan).strip()


def first_verse(assets):
    con = sqlite3.connect(f"file:{Path(assets) / 'sccg'}?mode=ro", uri=True)
    try:
        title, content = con.execute("select title, content from poem_tb where t_no=1").fetchone()
    finally:
        con.close()
    return title, [chars(line) for line in content.split("|") if line]


def play_ppl(walk, assets, source):
    title, lines = first_verse(assets)
    walk.start_button("pplstart1.png")
    walk.chapter_one("bg_item_enable_ppl.png")
    d = walk.arrive("ListLayer")
    for c in d.find(lambda n: n["class"] == "TableViewCell"):
        kids = [d.nodes[k] for k in d.children(c)]
        bg = next((k for k in kids if k["image"] == "item_bg.png"), None)
        if bg and any(k["tag"] == 14 and k["text"] == "1. " for k in kids):
            walk.tap(d.nodes[c]["x"] + bg["w"] / 2, d.nodes[c]["y"] + bg["h"] / 2)
            break
    else:
        raise Failed("verse 1 is not open on the verse list")
    # A first game opens on a tutorial of four pictures, each closed by a tap.
    walk.until(lambda d: d.screen() == "GameLayer", "the verse play screen")
    for _ in range(8):
        d = walk.look()
        if d.first(lambda n: n["class"] == "TipDlgLayer") < 0:
            break
        walk.tap(360, 640)
        walk.game.wait(0.4)
    want = {(j, len(lines) - 1 - i): ch for i, line in enumerate(lines) for j, ch in enumerate(line)}

    def board(d):
        if d.screen() != "GameLayer" or d.first(lambda n: n["class"] == "TipDlgLayer") >= 0:
            return None
        menu = d.first(lambda n: n["tag"] == 1024)
        ctrl = d.first(lambda n: n["tag"] == 883)
        if menu < 0 or ctrl < 0 or d.nodes[ctrl]["x"] != d.nodes[0]["w"] / 2:
            return None
        tiles = []
        for b in d.children(menu):
            n = d.nodes[b]
            if n["class"] != "Box":
                continue
            face = next((d.nodes[k] for k in d.children(b) if d.nodes[k]["class"] == "Sprite"), None)
            tiles.append((n["image"], n["x"], n["y"], face is None,
                          face is not None and face["image"] == "ok_state.png"))
        return tuple(tiles) if len(tiles) == len(want) else None

    for _ in range(200):
        d = walk.look()
        if d.first(lambda n: n["class"] == "FinishDlgLayer") >= 0:
            return title
        tiles = walk.until(board, "the verse board at rest")
        xs = sorted({round(t[1]) for t in tiles})
        ys = sorted({round(t[2]) for t in tiles})
        place = [(xs.index(round(t[1])), ys.index(round(t[2]))) for t in tiles]
        wrong = [i for i, t in enumerate(tiles)
                 if not t[3] and not t[4] and want.get(place[i]) != t[0]]
        if not wrong:
            break
        # A tile wrong where another wrong one belongs; best when they trade places exactly.
        pair = None
        for i in wrong:
            for j in wrong:
                if i != j and tiles[j][0] == want[place[i]]:
                    if pair is None or tiles[i][0] == want[place[j]]:
                        pair = (i, j)
        if pair is None:
            raise Failed("no tile on the verse board belongs where a wrong one stands")
        i, j = pair
        walk.tap(tiles[i][1], tiles[i][2])
        walk.game.wait(0.1)
        walk.tap(tiles[j][1], tiles[j][2])
        walk.game.wait(0.9)
    walk.finished("FinishDlgLayer")
    return title


def first_crossword(assets):
    with open(Path(assets) / "tz/dicData1.xml", "rb") as f:
        dic = plistlib.load(f)
    letters = {}
    for n in range(1, int(dic["ciNum1"]) + 1):
        sm = dic[f"sm1_{n}"]
        for i, xy in enumerate(p for p in dic[f"pos1_{n}"].split(";") if p):
            x, y = (int(v) for v in xy.split(","))
            letters[(x, y)] = sm[i]
    return letters


def play_tz(walk, assets, source):
    letters = first_crossword(assets)
    walk.start_button("tzstart1.png")
    walk.chapter_one("bg_item_enable.png")
    walk.level_one()

    def board(d):
        if d.screen() != "TZ_GameLayer" or d.first(lambda n: n["class"] == "TZ_FinishDlgLayer") >= 0:
            return None
        cells, keys = {}, {}
        for c in d.find(lambda n: n["class"] == "ChengYu_Box"):
            n = d.nodes[c]
            cells[(round((n["x"] - 49) / 68), round((n["y"] - 597) / 65))] = (n["x"], n["y"])
        for k in d.find(lambda n: n["class"] == "TZ_Box"):
            label = [d.nodes[j]["text"] for j in d.children(k) if d.nodes[j]["class"] == "Label"]
            if label and len(label[0]) == 1:
                keys[label[0]] = (d.nodes[k]["x"], d.nodes[k]["y"])
        if len(keys) != 26 or set(cells) != set(letters):
            return None
        return tuple(sorted(cells.items())), tuple(sorted(keys.items()))
    cells, keys = walk.until(board, "the crossword at rest")
    cells, keys = dict(cells), dict(keys)
    for pos, letter in sorted(letters.items()):
        walk.tap(*cells[pos])
        walk.game.wait(0.1)
        walk.tap(*keys[letter.upper()] if letter.upper() in keys else keys[letter])
        walk.game.wait(0.1)
    walk.finished("TZ_FinishDlgLayer")
    return "".join(letters[p] for p in sorted(letters))


GAMES = (("XXL", play_xxl), ("PPL", play_ppl), ("TZ", play_tz))
