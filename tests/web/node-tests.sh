#!/usr/bin/env bash
# The engine and game test programs of the Emscripten build, run by node on the host's files,
# less what tests/web/node-skip.txt names. Usage: tests/web/node-tests.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"
skip="$(sed 's/#.*//; /^[[:space:]]*$/d' "$here/node-skip.txt" | paste -sd:)"
# The faces fontconfig gives the desktop build, named directly: node has no fontconfig.
PELNOR_FONTS="$(/usr/bin/python3 -c "import sys; sys.path.insert(0, '$here/../../tools/web'); import charset; print(':'.join(charset.default_fonts()))")"
export PELNOR_FONTS
# Where ctest would run them.
cd "$build"
status=0
pids=()
for t in engine_tests game_tests; do
  # A test that never returns under node (a loop waiting for a thread) fails the step in bounded
  # time instead of holding the whole run.
  timeout 900 node "$build/tests/$t.js" --gtest_filter="-$skip" --gtest_brief=1 >"$build/$t.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  t=$([[ $i == 0 ]] && echo engine_tests || echo game_tests)
  if wait "${pids[$i]}"; then
    echo "web: $t under node: $(grep -a 'PASSED' "$build/$t.log" | tail -1 | sed 's/\x1b\[[0-9;]*m//g')"
  else
    status=1
    echo "web: $t under node FAILED (exit $?; 124 is the time limit):" >&2
    sed 's/\x1b\[[0-9;]*m//g' "$build/$t.log" | grep -a -A8 'FAILED\|Failure' | head -60 >&2
  fi
done
exit $status
