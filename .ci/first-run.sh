#!/usr/bin/env bash
# The README's first command as a new user runs it on a fresh clone: headless through ./run.sh with
# no asset missing, then in a real X11 window (Xvfb, SDL's x11 driver) whose screenshot must show
# the same start menu as the headless shot of the same moment. Needs no display of its own.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

xsession_name=first-run
source tests/window/xsession.sh

# Any line naming a missing asset, a placeholder or an unbuilt tree fails the run.
check_stderr() {
  local what=$1 file=$2
  if grep -E 'missing|placeholder|never built|unusable|cannot' "$file" >&2; then
    fail "$what: the game reported the lines above"
  fi
}

# 1. Headless: the start menu once the title has flown in.
cat >"$work/headless.txt" <<END
wait 3
shot $work/headless.png
quit
END
./run.sh --headless --seed 1 --data-dir "$work/data-headless" --script "$work/headless.txt" \
  2>"$work/headless.err" || { cat "$work/headless.err" >&2; fail "headless run failed"; }
check_stderr "headless run" "$work/headless.err"
[[ -s $work/headless.png ]] || fail "headless run wrote no shot"

# 2. The same moment in a window on a virtual X server smaller than the design size, so the window
#    is scaled. The script's own shot marks the moment to take the screenshot.
start_xvfb 800x1000x24

cat >"$work/window.txt" <<END
wait 3
shot $work/moment.png
wait 6
quit
END
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./run.sh --seed 1 --data-dir "$work/data-window" \
  --script "$work/window.txt" 2>"$work/window.err" &
game=$!
pids+=("$game")
for _ in $(seq 600); do [[ -s $work/moment.png ]] && break; sleep 0.1; done
[[ -s $work/moment.png ]] || { cat "$work/window.err" >&2; fail "the window run never reached the moment"; }
# The window is found by its title through xwininfo, which reads the UTF-8 name.
window=$(xwininfo -name "字里行间" | awk '/Window id:/{print $4}') ||
  fail "no window titled 字里行间"
import -window "$window" "$work/window.png" || fail "cannot capture the window titled 字里行间"
wait "$game" || { cat "$work/window.err" >&2; fail "the window run failed"; }
check_stderr "window run" "$work/window.err"

build/tools/shotcompare/shotcompare "$work/headless.png" "$work/window.png" ||
  fail "the window does not show the start menu of the headless shot"
echo "first-run: headless and X11 window runs show the start menu"
