#!/usr/bin/env bash
# Runs every fuzz target of a clang build for a bounded time, all at once, each on a copy of its
# seed corpus (tests/fuzz/corpus/<target>, plus a settings store the game writes).
#
#   tests/fuzz/run.sh [BUILD_DIR [SECONDS]]     default build-clang, 20 s a target
#
# A crash, a hang (over 10 s on one input) or a leak fails the run; the input that did it is
# kept in the work folder the run names.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-$here/../../build-clang}
seconds=${2:-20}
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/pelnor-fuzz.XXXXXX")

targets=(plist strings bmfont particle script_line settings tsv crossword verse book)
for t in "${targets[@]}"; do
  [[ -x $build/tests/fuzz/fuzz_$t ]] || { echo "fuzz: $build/tests/fuzz/fuzz_$t is missing (build the clang preset's fuzz target)" >&2; exit 1; }
  mkdir -p "$work/$t"
  cp "$here/corpus/$t/"* "$work/$t/" 2>/dev/null || true
done
# A real settings store as the game leaves it: binary, so it is made here rather than kept.
"$build/app/pelnor" --headless --seed 1 --data-dir "$work/game" --script /dev/null 2>/dev/null || true
[[ -f $work/game/settings.db ]] && cp "$work/game/settings.db" "$work/settings/game-settings.db"

pids=()
for t in "${targets[@]}"; do
  (cd "$work" && "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$t-" "$work/$t" \
      >"$work/$t.log" 2>&1) &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -n 1)
    echo "fuzz: $t: ${runs:-?} runs, no crash"
  else
    echo "fuzz: $t FAILED; see $work/$t.log" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$work/$t.log" | head -n 5 >&2 || true
    failed=1
  fi
done
[[ $failed == 0 ]] && rm -rf "$work"
exit $failed
