#!/usr/bin/env bash
# The browser build's whole check, offline: builds the site (./web.sh --build-only) and the node
# programs, then runs (a) the three bots on the node build, (b) the engine and game tests under
# node, the font check, (c) the browser test in headless Chromium, and prints the browser's frame
# figures beside the desktop window's for the same screens. Each step's time goes to stderr.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
jobs="${PELNOR_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

step() {
  local start=$SECONDS
  "$@"
  echo "web: $1 took $((SECONDS - start)) s" >&2
}

build() {
  ./web.sh --build-only
  cmake --build build-web/wasm --target pelnor engine_tests game_tests -j "$jobs"
  cmake --build --preset default -j "$jobs" --target pelnor xxl_player ppl_player tz_player \
    shotcompare gallery_store bench_window
}

bots() {
  local pelnor=tests/web/node-pelnor assets=build/assets
  build/tools/xxl_player/xxl_player --pelnor "$pelnor" --assets "$assets" \
    --idioms assets/content/xxl/idioms.tsv
  build/tools/ppl_player/ppl_player --pelnor "$pelnor" --assets "$assets"
  build/tools/tz_player/tz_player --pelnor "$pelnor" --assets "$assets"
}

fonts() { /usr/bin/python3 tests/web/font_test.py build/assets build-web/site-fonts; }

browser() {
  /usr/bin/python3 tests/web/browser_test.py --site build-web/site --build build --source . \
    --out build-web/browser-test
}

figures() {
  build/bench/bench_window --benchmark_filter='BM_Window(FullIdiomBoard|StartMenuBursts)/0/1280' \
    --benchmark_format=json --benchmark_out=build-web/native-window.json >/dev/null 2>&1
  /usr/bin/python3 tests/web/figures.py build-web/browser-test/browser-figures.json \
    build-web/native-window.json build-web/site-report.json
}

step build
step bots
step tests/web/node-tests.sh build-web/wasm
step fonts
step browser
step figures
