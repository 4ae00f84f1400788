#!/usr/bin/python3
"""The site in headless Chromium, served on 127.0.0.1 as a server with gzip would: the download
stays within its budget, the start menu looks like the desktop build's headless shot, the first
level of each game is played by touch from the page's own scene dump, the sound switch and the
progress survive a reload; then the time to the first frame and the main-thread time per frame
on the busiest screens are printed (WebGL, and the software composition for the idiom board).

Usage: browser_test.py --site DIR --build DIR --source DIR [--out DIR]
(--build is the desktop build: its pelnor, shotcompare and gallery_store are used.)
"""
import argparse
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

sys.path.insert(0, str(Path(__file__).resolve().parent))
import level_one  # noqa: E402

FIRST_LOAD_BUDGET = 8_000_000  # bytes transferred by a first visit
DESIGN_W, DESIGN_H = 720, 1280
MEASURE_SECONDS = 4


class Page:
    """The game in the page, driven as level_one expects: design points in, dumps out."""

    def __init__(self, driver):
        self.d = driver
        self.canvas = None

    def open(self, url):
        self.d.get(url)
        end = time.monotonic() + 60
        while time.monotonic() < end:
            if self.stat(0) > 0:
                self.canvas = self.d.find_element("id", "canvas")
                return
            time.sleep(0.1)
        raise level_one.Failed("no frame within a minute of opening " + url)

    def stat(self, i):
        return self.d.execute_script(f"return window.pelnorStat ? pelnorStat({i}) : 0")

    def dump(self):
        return self.d.execute_script("return pelnorDump()")

    def wait(self, seconds):
        time.sleep(seconds)

    def _offset(self, x, y):
        w, h = self.d.execute_script(
            "var c = document.getElementById('canvas'); return [c.clientWidth, c.clientHeight]")
        # Offsets from the canvas's centre, design y up; the canvas shows the whole design area.
        return int(round((x / DESIGN_W - 0.5) * w)), int(round((0.5 - y / DESIGN_H) * h))

    def touch(self, points, hold=0.05):
        """A finger down at the first point, through the others, up at the last."""
        finger = PointerInput(interaction.POINTER_TOUCH, "finger")
        ab = ActionBuilder(self.d, mouse=finger, duration=50)
        ox, oy = self._offset(*points[0])
        ab.pointer_action.move_to(self.canvas, ox, oy)
        ab.pointer_action.pointer_down()
        ab.pointer_action.pause(hold)
        for p in points[1:]:
            ox, oy = self._offset(*p)
            ab.pointer_action.move_to(self.canvas, ox, oy)
        ab.pointer_action.pointer_up()
        ab.perform()

    def tap(self, x, y):
        self.touch([(x, y)])

    def drag(self, a, b, steps=8):
        self.touch([(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps)
                    for i in range(steps + 1)])


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def chromium(profile):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for a in ("--headless=new", "--no-sandbox", "--autoplay-policy=no-user-gesture-required",
              "--window-size=720,1280", "--force-device-scale-factor=1",
              "--enable-unsafe-swiftshader", "--user-data-dir=" + str(profile)):
        o.add_argument(a)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)


def native_start_shot(build, out):
    data = Path(tempfile.mkdtemp(prefix="web-ref-"))
    try:
        subprocess.run([str(build / "app/pelnor"), "--headless", "--script", "-", "--data-dir",
                        str(data), "--assets", str(build / "assets")],
                       input=f"wait 3\nshot {out}\n", text=True, check=True)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def button(dump, picture):
    i = dump.first(lambda n: n["class"] == "MenuItemImage" and n["image"] == picture)
    return (dump.nodes[i]["x"], dump.nodes[i]["y"]) if i >= 0 else None


def check(ok, what):
    if not ok:
        raise level_one.Failed(what)
    print("web: ok:", what, flush=True)


def frame_figures(page, seconds, action=None):
    """Mean and worst main-thread ms a frame over `seconds` of play, and the frame rate."""
    page.d.execute_script("pelnorResetStats()")
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if action:
            action()
        time.sleep(0.25)
    frames = page.stat(0)
    return {"frames": int(frames), "fps": round(frames / seconds, 1),
            "mean_ms": round(page.stat(2) / max(frames, 1), 3), "worst_ms": round(page.stat(3), 3)}


def store_progress(page, url, settings_db):
    """Puts a prepared settings store where the page keeps its saves (Emscripten's IndexedDB
    file store), from another page of the site so the game does not write over it."""
    page.d.get(url + "manifest.webmanifest")
    data = base64.b64encode(settings_db.read_bytes()).decode()
    page.d.set_script_timeout(30)
    err = page.d.execute_async_script("""
        var done = arguments[arguments.length - 1];
        var bytes = Uint8Array.from(atob(arguments[0]), function (c) { return c.charCodeAt(0); });
        var req = indexedDB.open('/data', 21);
        req.onupgradeneeded = function () {
          req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
        };
        req.onerror = function () { done('cannot open: ' + req.error); };
        req.onsuccess = function () {
          var tx = req.result.transaction(['FILE_DATA'], 'readwrite');
          tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33188, contents: bytes},
                                          '/data/settings.db');
          tx.oncomplete = function () { done(''); };
          tx.onerror = function () { done('cannot write: ' + tx.error); };
        };""", data)
    if err:
        raise level_one.Failed("storing progress in IndexedDB: " + err)


def full_idiom_board(page):
    """From the start menu to the first level of the idiom match's last chapter (56 tiles)."""
    page.wait(2.5)
    page.tap(360, 520)
    page.wait(1.5)
    page.drag((360, 150), (360, 650))
    page.wait(1.0)
    page.tap(360, 99)
    page.wait(1.5)
    page.tap(135, 1031)
    page.wait(6)
    blocks = [n for n in page.dump() if n["class"] == "XXL_Block"]
    check(len(blocks) == 56, f"the full idiom board shows 56 tiles ({len(blocks)})")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--site", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--out", default=None)
    a = ap.parse_args()
    site, build, source = Path(a.site), Path(a.build), Path(a.source)
    out = Path(a.out or tempfile.mkdtemp(prefix="web-test-"))
    out.mkdir(parents=True, exist_ok=True)
    port = free_port()
    url = f"http://127.0.0.1:{port}/"
    server = subprocess.Popen(["/usr/bin/python3", str(Path(__file__).resolve().parents[2] /
                                                        "tools/web/serve.py"), str(site), str(port)],
                              stdout=subprocess.DEVNULL)
    profile = Path(tempfile.mkdtemp(prefix="web-profile-"))
    figures = {}
    driver = None
    try:
        time.sleep(0.5)
        driver = chromium(profile)
        page = Page(driver)

        page.open(url)
        figures["first_frame_ms"] = round(page.stat(4), 1)
        sizes = driver.execute_script("""
            var all = performance.getEntriesByType('navigation').concat(
                performance.getEntriesByType('resource'));
            return all.map(function (e) {
              return [e.name, Math.max(e.transferSize, e.encodedBodySize)];
            });""")
        figures["first_load_bytes"] = sum(s[1] for s in sizes)
        figures["first_load_files"] = {s[0].rsplit("/", 1)[-1] or "index.html": s[1] for s in sizes}
        # A figure of nothing for the big files would be a broken measurement, not a small site.
        check(all(figures["first_load_files"].get(f, 0) > 100_000 for f in ("pelnor.wasm", "assets.data")),
              "the page's timing entries give the program's and the package's sizes")
        check(figures["first_load_bytes"] <= FIRST_LOAD_BUDGET,
              f"a first visit transfers {figures['first_load_bytes'] / 1e6:.2f} MB "
              f"(at most {FIRST_LOAD_BUDGET / 1e6:.0f})")

        # The desktop's shot is taken 3 s into the game.
        while page.stat(0) < 180:
            time.sleep(0.1)
        shot, ref = out / "browser-start.png", out / "native-start.png"
        page.canvas.screenshot(str(shot))
        native_start_shot(build, ref)
        compared = subprocess.run([str(build / "tools/shotcompare/shotcompare"), str(ref),
                                   str(shot)], capture_output=True, text=True)
        print(compared.stdout.strip() or compared.stderr.strip())
        check(compared.returncode == 0, "the start menu looks as the desktop build's shot")

        walk = level_one.Walk(page)
        on = walk.until(lambda d: button(d, "bg_music_on1.png"), "the sound switch, on")
        syncs = page.stat(5)
        page.tap(*on)
        walk.until(lambda d: button(d, "bg_music_off1.png"), "the sound switch, off")
        end = time.monotonic() + 10
        while page.stat(5) <= syncs and time.monotonic() < end:
            time.sleep(0.1)
        check(page.stat(5) > syncs, "switching the sound off is stored in IndexedDB")
        page.open(url)
        walk.until(lambda d: button(d, "bg_music_off1.png") or button(d, "bg_music_on1.png"),
                   "the sound switch after a reload")
        check(button(walk.scene, "bg_music_off1.png") is not None,
              "the sound stays off after a reload")

        for name, play in level_one.GAMES:
            page.open(url)
            start = time.monotonic()
            played = play(walk, build / "assets", source)
            figures[f"{name}_level_one_s"] = round(time.monotonic() - start, 1)
            check(True, f"{name}'s first level played by touch ({played}) in "
                        f"{figures[name + '_level_one_s']} s")
        page.open(url)
        walk.start_button("xxlstart1.png")
        walk.chapter_one("bg_item_enable.png")
        d = walk.arrive("LevelView")
        open_levels = len(d.find(lambda n: n["tag"] == 100 and n["image"] == "level/unlock_level.png"))
        check(open_levels == 2, f"after a reload the idiom match's level 2 is open ({open_levels} open)")
        # Escape is the phone's back key: from the level pages back to the chapter select.
        driver.execute_script("document.getElementById('canvas').focus()")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        walk.until(lambda d: d.screen() == "SelectPassLayer" or None, "the chapter select after Escape")
        check(True, "Escape leads back from the level pages to the chapter select")

        page.open(url)
        page.wait(3)
        figures["start_menu_bursts"] = frame_figures(page, MEASURE_SECONDS,
                                                     lambda: page.tap(300, 700))

        store = out / "store"
        shutil.rmtree(store, ignore_errors=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "gallery_store"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run([str(build / "tests/gallery/gallery_store"), str(store), "XXL_PASSNUM",
                        "int", "197", "AUDIO", "bool", "false"], check=True)
        for label, query in (("webgl", ""), ("software", "?software")):
            store_progress(page, url, store / "settings.db")
            page.open(url + query)
            figures[f"renderer_{label}_composes"] = bool(page.stat(6))
            full_idiom_board(page)
            figures[f"full_idiom_board_{label}"] = frame_figures(page, MEASURE_SECONDS)

        # Offline: with the server gone, the offline worker alone brings the game up again.
        page.d.set_script_timeout(60)
        cached = page.d.execute_async_script("""
            var done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(function () { return caches.keys(); })
              .then(function (keys) { return caches.open(keys[0]); })
              .then(function (c) { return c.keys(); })
              .then(function (reqs) { done(reqs.length); }, function (e) { done(-1); });""")
        check(cached >= 8, f"the offline worker keeps the site ({cached} files)")
        server.terminate()
        server.wait()
        page.open(url)
        walk.until(lambda d: d.screen() == "StartLayer" or None, "the start menu, offline")
        check(True, "with no server the page starts the game from the offline worker's cache")
    finally:
        if driver:
            driver.quit()
        if server.poll() is None:
            server.terminate()
            server.wait()
        shutil.rmtree(profile, ignore_errors=True)
    (out / "browser-figures.json").write_text(json.dumps(figures, indent=1))
    print("web: figures " + json.dumps(figures, indent=1))
    print(f"web: browser test passed (shots and figures in {out})")


if __name__ == "__main__":
    try:
        main()
    except level_one.Failed as e:
        print("web: FAILED:", e, file=sys.stderr)
        sys.exit(1)
