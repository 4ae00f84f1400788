#!/usr/bin/env bash
# Installs what is missing, builds what is out of date and starts the game in a window.
# Extra arguments go to the game (try ./run.sh --help).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/deps.sh
[[ -f build/CMakeCache.txt ]] || cmake --preset default
cmake --build --preset default --target pelnor
exec build/app/pelnor "$@"
