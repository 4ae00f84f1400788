#!/usr/bin/env python3
"""Refits the idiom taps of gallery scripts to the boards the game deals now.

When level generation changes, the tiles of an idiom land elsewhere and a script's taps miss.
This plays each named script through `pelnor --headless --script -` exactly as tests/gallery/run.sh
does (fresh data directory, its #store lines, --seed 1) and, at every block

    # 守株待兔            (four taps follow, one a character, in the idiom's order)
    # one tile of 浩浩荡荡 selected   (one tap follows: the idiom's first character)

asks for a scene dump and rewrites the taps to the centres of the tiles holding those characters.
Every other line is kept. Run it from the repository's top folder:

    tests/gallery/retap.py [--build build] 11_xxl_play_mid 14_xxl_result ...
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

HAN = r"[\u4e00-\u9fff]"
IDIOM = re.compile(rf"^#\s*({HAN}{{4}})\s*$")
ONE_TILE = re.compile(rf"^#\s*one tile of ({HAN}{{4}}) selected\s*$")


class Game:
    def __init__(self, pelnor, data):
        self.proc = subprocess.Popen(
            [pelnor, "--headless", "--data-dir", data, "--seed", "1", "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def tiles(self):
        self.send("dump")
        found = []
        for line in self.proc.stdout:
            node = json.loads(line)
            if node.get("end"):
                return found
            if node.get("class") == "XXL_Block" and node.get("visible"):
                found.append((node["text"], round(node["x"]), round(node["y"])))
        raise RuntimeError("the game ended before the dump did")

    def close(self):
        self.send("quit")
        self.proc.stdin.close()
        self.proc.wait()


def taps_for(chars, tiles):
    taps, used = [], set()
    for ch in chars:
        spot = next(((x, y) for t, x, y in tiles if t == ch and (x, y) not in used), None)
        if spot is None:
            raise RuntimeError(f"no free tile holds {ch}")
        used.add(spot)
        taps.append(f"tap {spot[0]} {spot[1]}")
    return taps


def refit(path, pelnor, store):
    lines = open(path, encoding="utf-8").read().splitlines()
    with tempfile.TemporaryDirectory() as data:
        stores = [l.split()[1:] for l in lines if l.startswith("#store")]
        for s in stores:
            subprocess.run([store, data, *s], check=True)
        game = Game(pelnor, data)
        out, i = [], 0
        while i < len(lines):
            line = lines[i]
            out.append(line)
            i += 1
            m, one = IDIOM.match(line), ONE_TILE.match(line)
            if not (m or one):
                if line.strip() and not line.startswith("#") and not line.startswith("shot"):
                    game.send(line)
                continue
            count = 4 if m else 1
            chars = (m or one).group(1)[:count]
            new = taps_for(chars, game.tiles())
            old = lines[i:i + count]
            if len(old) != count or not all(l.startswith("tap ") for l in old):
                raise RuntimeError(f"{path}: '{line}' is not followed by {count} taps")
            out.extend(new)
            for t in new:
                game.send(t)
            i += count
        game.close()
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("names", nargs="+")
    a = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    pelnor = os.path.join(a.build, "app", "pelnor")
    store = os.path.join(a.build, "tests", "gallery", "gallery_store")
    for name in a.names:
        name = name.removesuffix(".script")
        refit(os.path.join(here, name + ".script"), pelnor, store)
        print(f"retap: {name} refitted", file=sys.stderr)


if __name__ == "__main__":
    main()
