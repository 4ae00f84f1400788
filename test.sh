#!/usr/bin/env bash
# Installs what is missing, builds what is out of date and runs the whole test suite.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/deps.sh
[[ -f build/CMakeCache.txt ]] || cmake --preset default
cmake --build --preset default
ctest --preset default
