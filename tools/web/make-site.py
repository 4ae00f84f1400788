#!/usr/bin/python3
"""Writes the static site of the browser build: the page, its program, the asset package with the
fonts cut down to the characters the game can show, the web app manifest, the icon and the
offline worker; then a gzip copy of every file worth it and a table of what a first visit
downloads.

Usage: make-site.py --program DIR --assets DIR --source DIR --out DIR
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import charset  # noqa: E402

FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
# Pictures without transparency at least this large become JPEG at this quality inside the
# package (SDL_image reads a picture by its content, not its name), and JPEGs are stored again at
# it, where that saves at least a quarter. Full-screen backgrounds are most of the download; at
# this quality they look the same on a phone.
JPEG_MIN_BYTES = 100_000
JPEG_QUALITY = 82
SKIP = {"CMakeFiles", "cmake_install.cmake"}
# The Traditional edition's folder becomes a package of its own, fetched only by pages that show it.
EDITION = "zh-Hant"


def opaque(png):
    out = subprocess.run(["identify", "-format", "%[opaque]", str(png)], capture_output=True,
                         text=True)
    return out.returncode == 0 and out.stdout.strip().lower() == "true"


def stage_one(s, d, rel, notes):
    size = s.stat().st_size
    if size >= JPEG_MIN_BYTES and (s.suffix == ".jpg" or (s.suffix == ".png" and opaque(s))):
        subprocess.run(["convert", str(s), "-quality", str(JPEG_QUALITY), "jpg:" + str(d)],
                       check=True)
        if d.stat().st_size * 4 <= size * 3:
            notes.append(f"{rel}: {size} -> JPEG {d.stat().st_size} bytes")
            return
    if s.suffix == ".png":
        # Lossless, and -exact keeps the colour of transparent pixels: the same pixels as PNG.
        subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", str(s), "-o", str(d)],
                       check=True)
        if d.stat().st_size < size:
            return
    shutil.copy2(s, d)


def stage_assets(src, dest, notes):
    """Copies the asset tree, storing pictures smaller where that pays."""
    jobs = []
    for root, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if d not in SKIP]
        for name in files:
            if name in SKIP:
                continue
            s = Path(root) / name
            d = dest / s.relative_to(src)
            d.parent.mkdir(parents=True, exist_ok=True)
            jobs.append((s, d, s.relative_to(src)))
    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for f in [pool.submit(stage_one, s, d, rel, notes) for s, d, rel in jobs]:
            f.result()
    notes.sort()


def subset_fonts(chars, fonts, dest):
    """The first font keeps every character it has; the later ones only what the earlier lack."""
    from fontTools import subset
    from fontTools.ttLib import TTFont

    dest.mkdir(parents=True, exist_ok=True)
    wanted = set(chars)
    written = []
    for i, path in enumerate(fonts):
        font = TTFont(path, fontNumber=0, lazy=False)
        cmap = set(font.getBestCmap().keys())
        keep = {c for c in wanted if c in cmap}
        if i > 0:
            # A fallback also draws what the first face lists but draws without ink (toned
            # pinyin vowels in some Chinese faces): Latin letters go with it too.
            keep |= {c for c in chars if c in cmap and (0xC0 <= c <= 0x24F or 0x1E00 <= c <= 0x1EFF)}
        if not keep:
            continue
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.hinting = True
        sub = subset.Subsetter(options)
        sub.populate(unicodes=sorted(keep))
        sub.subset(font)
        out = dest / f"{i + 1}-{Path(path).stem}.ttf"
        font.save(str(out))
        written.append(out)
        wanted -= keep
    missing = sorted(c for c in wanted if not charset.blank(c))
    return written, missing


def package(name, folders, out):
    """NAME.data and the NAME.js that mounts it before the program starts."""
    subprocess.run([sys.executable, FILE_PACKAGER, str(out / f"{name}.data"), "--preload",
                    *folders, f"--js-output={out / (name + '.js')}", "--no-node"],
                   check=True, env=dict(os.environ, NODE_PATH="/usr/share/nodejs"),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def gz(data):
    return gzip.compress(data, compresslevel=9, mtime=0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True, help="folder with pelnor.js and pelnor.wasm")
    ap.add_argument("--assets", required=True, help="the desktop build's asset tree")
    ap.add_argument("--source", required=True, help="the repository")
    ap.add_argument("--out", required=True)
    ap.add_argument("--font", action="append", help="font files, first choice first")
    a = ap.parse_args()
    program, assets, source, out = (Path(a.program), Path(a.assets), Path(a.source),
                                    Path(a.out))
    work = out.parent / (out.name + ".work")
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    notes = []

    stage_assets(assets, work / "assets", notes)
    chars = charset.game_characters(assets, source)
    fonts = a.font or charset.default_fonts()
    written, missing = subset_fonts(chars, fonts, work / "fonts")
    if missing:
        print("web: no font has " + " ".join(f"U+{c:04X}" for c in missing[:20]), file=sys.stderr)
    edition = work / EDITION
    if (work / "assets" / EDITION).is_dir():
        shutil.move(str(work / "assets" / EDITION), str(edition))
    package("assets", [f"{work / 'assets'}@/assets", f"{work / 'fonts'}@/fonts"], out)
    if edition.is_dir():
        package("assets-" + EDITION, [f"{edition}@/assets/{EDITION}"], out)
    for f in ("pelnor.js", "pelnor.wasm"):
        shutil.copy2(program / f, out / f)
    page = Path(__file__).resolve().parent / "page"
    for f in ("index.html", "manifest.webmanifest"):
        shutil.copy2(page / f, out / f)
    icon_svg = source / "assets/desktop/pelnor-icon.svg"
    for size in (192, 512):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        str(out / f"icon-{size}.png"), str(icon_svg)], check=True)

    # The offline worker lists every file and is named after their contents, so a new build
    # replaces the old cache as a whole.
    files = sorted(p.name for p in out.iterdir() if p.is_file())
    precached = [f for f in files if EDITION not in f]
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode() + b"\0" + (out / f).read_bytes())
    worker = (page / "sw.js").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + precached))
    (out / "sw.js").write_text(worker)

    # gzip copies for a server that sends them (tools/web/serve.py), where they save a tenth.
    sizes = {}
    for p in sorted(out.iterdir()):
        raw = p.read_bytes()
        packed = gz(raw)
        sizes[p.name] = (len(raw), len(packed))
        if len(packed) < len(raw) * 0.9:
            (out / (p.name + ".gz")).write_bytes(packed)

    report = {"files": {k: {"bytes": v[0], "gzip": v[1]} for k, v in sizes.items()},
              "first_load_gzip": sum(min(v) for k, v in sizes.items() if EDITION not in k),
              "assets_by_kind": assets_by_kind(work),
              "fonts": [str(p.name) for p in written], "font_characters": len(chars),
              "missing_characters": len(missing), "notes": notes}
    (out.parent / "site-report.json").write_text(json.dumps(report, indent=1))
    print_report(report)
    # The fonts as packaged, for the test that holds them to the content.
    fonts_out = out.parent / "site-fonts"
    shutil.rmtree(fonts_out, ignore_errors=True)
    shutil.copytree(work / "fonts", fonts_out)
    shutil.rmtree(work)


def assets_by_kind(work):
    kinds = {}
    for p in work.rglob("*"):
        if not p.is_file():
            continue
        kind = "font" if p.parent.name == "fonts" else (p.suffix[1:] or "database")
        raw = p.read_bytes()
        # What the picture really is, now that PNGs hold JPEG or WebP.
        if raw[:3] == b"\xff\xd8\xff":
            kind = "jpg"
        elif raw[:4] == b"RIFF" and raw[8:12] == b"WEBP":
            kind = "webp"
        if EDITION in p.parts:
            kind = EDITION + " (own package)"
        k = kinds.setdefault(kind, [0, 0, 0])
        k[0] += 1
        k[1] += len(raw)
        k[2] += len(gz(raw))
    return {k: {"files": v[0], "bytes": v[1], "gzip": v[2]} for k, v in sorted(kinds.items())}


def print_report(r):
    mb = 1e-6  # decimal megabytes, as download sizes are usually given
    print("web: site files (bytes, gzip -9):")
    for name, s in r["files"].items():
        print(f"  {name:24} {s['bytes'] * mb:7.2f} MB  {s['gzip'] * mb:7.2f} MB")
    print("web: asset package by kind:")
    for kind, s in r["assets_by_kind"].items():
        print(f"  {kind:10} {s['files']:4} files {s['bytes'] * mb:7.2f} MB  {s['gzip'] * mb:7.2f} MB")
    print(f"web: first load {r['first_load_gzip'] * mb:.2f} MB transferred (gzip where it pays, "
          f"without the {EDITION} package); "
          f"font subset to {r['font_characters']} characters")


if __name__ == "__main__":
    main()
