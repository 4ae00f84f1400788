#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser into build-web/site/ and serves it
# at http://127.0.0.1:8080/ (--build-only stops after the build). The site is static: any web
# server can serve the folder.
# The libraries are built once into build-web/ and kept until their Debian version changes; the
# asset tree is the desktop build's (its builders run on this machine).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_only=0
case "${1:-}" in
  --build-only) build_only=1 ;;
  "") ;;
  *)
    echo "usage: ./web.sh [--build-only]" >&2
    exit 2
    ;;
esac
jobs="${PELNOR_JOBS:-$(nproc)}"
# Emscripten's optimiser needs Debian's node modules, which this node may not search.
export NODE_PATH=/usr/share/nodejs

tools/deps.sh
tools/deps.sh tools/web/debian-packages.txt
[[ -f build/CMakeCache.txt ]] || cmake --preset default
cmake --build --preset default --target asset_tree -j "$jobs"
tools/web/build-libs.sh build-web "$jobs"
if [[ ! -f build-web/wasm/CMakeCache.txt ]]; then
  emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >build-web/wasm-configure.log 2>&1 || {
    cat build-web/wasm-configure.log >&2
    exit 1
  }
fi
cmake --build build-web/wasm --target pelnor_web -j "$jobs"
/usr/bin/python3 tools/web/make-site.py --program build-web/wasm/page --assets build/assets \
  --source . --out build-web/site
[[ $build_only == 1 ]] && exit 0
exec /usr/bin/python3 tools/web/serve.py build-web/site 8080
