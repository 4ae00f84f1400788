#!/usr/bin/python3
"""Prints the browser test's frame figures beside the desktop window's (bench_window, SDL's
software renderer on its dummy driver) for the same screens, and the download's make-up.
Usage: figures.py BROWSER_JSON BENCH_WINDOW_JSON SITE_REPORT_JSON"""
import json
import sys

browser = json.load(open(sys.argv[1]))
native = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[2]))["benchmarks"]}
site = json.load(open(sys.argv[3]))

print("web: main-thread ms a frame (mean, worst) beside the desktop window's (median):")
rows = (("start menu, a touch every 0.25 s", "start_menu_bursts", "BM_WindowStartMenuBursts"),
        ("full idiom board (56 tiles), WebGL", "full_idiom_board_webgl", "BM_WindowFullIdiomBoard"),
        ("full idiom board, software composition", "full_idiom_board_software",
         "BM_WindowFullIdiomBoard"))
for label, key, bench in rows:
    b = browser.get(key, {})
    n = native.get(bench, {})
    print(f"  {label:40} browser {b.get('mean_ms', 0):6.2f} / {b.get('worst_ms', 0):6.2f} ms "
          f"at {b.get('fps', 0):5.1f} fps   desktop {n.get('median_ms', 0):6.2f} ms")
print(f"web: first frame {browser['first_frame_ms']:.0f} ms after navigation; first visit "
      f"{browser['first_load_bytes'] / 1e6:.2f} MB transferred")
for name, size in sorted(browser["first_load_files"].items(), key=lambda kv: -kv[1]):
    print(f"  {name:24} {size / 1e6:6.2f} MB")
print("web: level one of each game in the browser: " +
      ", ".join(f"{g} {browser[g + '_level_one_s']} s" for g in ("XXL", "PPL", "TZ")))
