#!/usr/bin/env python3
"""One-off: picks the XXL idiom set and writes the level lists.

Inputs: the output of cedict_idioms.mjs (run with story_idioms.txt as extra words),
Debian python3-jieba's dict.txt for frequencies, story_idioms.txt (first idiom of
each level), skip_idioms.txt and pinyin_fixes.tsv (hand-checked readings).
Writes assets/content/xxl/idioms.tsv, keeping any meaning and diangu already
written there, and assets/content/xxl/timu.tsv. Disagreements between CC-CEDICT
and pinyin-pro go to stderr for review by hand.
Usage: build_lists.py /tmp/extract/cedict_idioms.tsv /work/main
"""
import os
import sys

JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = [8, 12, 16, 20, 20, 24, 24, 24, 24, 24]
PER_LEVEL = [4, 6, 6, 8, 8, 10, 10, 12, 12, 14]
COMMON_COUNT = 340  # idioms besides the story ones; ~536 in all
MAX_USES = 4
SPREAD = 0.13  # distance, as a share of the game, between two uses of one idiom


def words(path):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                out.extend(line.split())
    return out


def main(cedict_path, repo):
    readings = {}
    with open(cedict_path, encoding="utf-8") as f:
        next(f)
        for line in f:
            cy, ours, lib, tag, _ = line.rstrip("\n").split("\t", 4)
            readings[cy] = (ours, lib, tag)
    fixes = {}
    with open(os.path.join(HERE, "pinyin_fixes.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                cy, py = line.rstrip("\n").split("\t")[:2]
                fixes[cy] = py
    freq = {}
    with open(JIEBA_DICT, encoding="utf-8") as f:
        for line in f:
            p = line.split()
            if len(p) == 3 and p[2] == "i" and len(p[0]) == 4:
                freq[p[0]] = int(p[1])

    story = words(os.path.join(HERE, "story_idioms.txt"))
    assert len(story) == sum(LEVELS) == len(set(story)), "story list must hold 196 distinct idioms"
    skip = set(words(os.path.join(HERE, "skip_idioms.txt")))
    tagged = [cy for cy, r in readings.items() if r[2] == "idiom" and cy in freq]
    tagged.sort(key=lambda cy: (-freq[cy], cy))
    common = [cy for cy in tagged if cy not in skip and cy not in story][:COMMON_COUNT]

    chosen = story + common
    pinyin = {}
    for cy in chosen:
        ours, lib, _ = readings[cy]
        py = fixes.get(cy) or (ours if ours != "-" else lib)
        if cy not in fixes and ours != lib:
            sys.stderr.write(f"check {cy}: cedict {ours} | pinyin-pro {lib}\n")
        if cy not in fixes and ours == "-":
            sys.stderr.write(f"no cedict reading {cy}: using {lib}\n")
        pinyin[cy] = py

    # Rank by frequency; idioms jieba does not list follow in story order.
    ranked = sorted(chosen, key=lambda cy: (-freq.get(cy, 0), chosen.index(cy)))
    rank = {cy: i + 1 for i, cy in enumerate(ranked)}

    # Each use of an idiom is a token placed at its ease (share of the game where it
    # first fits) plus SPREAD per earlier use; levels take tokens in order.
    ease = {cy: i / len(story) for i, cy in enumerate(story)}
    for i, cy in enumerate(common):
        ease[cy] = i / len(common)
    tokens = []
    for cy in chosen:
        first = 1 if cy in ease and cy in story else 0
        for k in range(MAX_USES - first):
            tokens.append((ease[cy] + (k + first) * SPREAD, cy))
    tokens.sort()
    uses = {cy: 0 for cy in chosen}
    for cy in story:
        uses[cy] = 1
    lists = []
    queue = [cy for _, cy in tokens]
    level = 0
    prev = set()
    for chapter, count in enumerate(LEVELS):
        for _ in range(count):
            first = story[level]
            cur = [first]
            taken = []
            for i, cy in enumerate(queue):
                if len(cur) == PER_LEVEL[chapter]:
                    break
                if cy in cur or cy in prev or (cy in story and story.index(cy) > level and uses[cy] == 0):
                    continue
                cur.append(cy)
                taken.append(i)
                uses[cy] += 1
            for i in reversed(taken):
                del queue[i]
            assert len(cur) == PER_LEVEL[chapter], f"level {level + 1} short"
            lists.append(cur)
            prev = set(cur)
            level += 1
    assert max(uses.values()) <= MAX_USES
    unused = [cy for cy, n in uses.items() if n == 0]
    if unused:
        sys.stderr.write(f"unused idioms: {' '.join(unused)}\n")

    out_dir = os.path.join(repo, "assets", "content", "xxl")
    os.makedirs(out_dir, exist_ok=True)
    idioms_path = os.path.join(out_dir, "idioms.tsv")
    texts = {}
    if os.path.exists(idioms_path):
        with open(idioms_path, encoding="utf-8") as f:
            next(f)
            for line in f:
                c = line.rstrip("\n").split("\t")
                if len(c) >= 4:
                    texts[c[0]] = (c[2], c[3])
    with open(idioms_path, "w", encoding="utf-8") as f:
        f.write("chengyu\tpinyin\tmeaning\tdiangu\trank\n")
        for cy in ranked:
            meaning, diangu = texts.get(cy, ("", ""))
            f.write(f"{cy}\t{pinyin[cy]}\t{meaning}\t{diangu}\t{rank[cy]}\n")
    with open(os.path.join(out_dir, "timu.tsv"), "w", encoding="utf-8") as f:
        f.write("passnum\tcylist\n")
        for n, cur in enumerate(lists, 1):
            f.write(f"{n}\t{','.join(cur)}\n")
    sys.stderr.write(f"{len(chosen)} idioms, {sum(len(c) for c in lists)} slots, "
                     f"uses 1..4: {[sum(1 for v in uses.values() if v == k) for k in range(5)]}\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
