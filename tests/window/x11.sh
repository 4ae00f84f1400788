#!/usr/bin/env bash
# The desktop window in a real X11 session: Xvfb at 1920 x 1080 with a window manager (openbox),
# SDL's x11 driver. First the window rules of engine_tests (WindowRulesTest), then the game
# itself: titled 字里行间 with an icon, fitting the screen, F11 fullscreen and back, and a restart
# that opens it where it was. Exit 77 (skipped) without Xvfb, openbox or x11-utils.
# Usage: x11.sh ENGINE_TESTS PELNOR
set -euo pipefail
engine_tests=$1
pelnor=$2
for tool in Xvfb openbox xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "x11: skipped, no $tool"; exit 77; }
done

xsession_name=x11
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"
start_xvfb 1920x1080x24
openbox --sm-disable >"$work/wm.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true) == *"window id"* ]] && break
  sleep 0.1
done
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build: the X11, D-Bus and GL client libraries that SDL's x11 driver loads keep
# allocations LeakSanitizer reports (some from libraries unloaded before it looks); this test is
# about the window, and every other test checks the game's own memory.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"

# 1. The rules, in real windows.
PELNOR_TEST_VIDEO=x11 "$engine_tests" --gtest_filter='WindowRulesTest.*' --gtest_brief=1 ||
  fail "the window rules failed on x11"

# 2. The game. Its own shots mark the moments to look at the window.
title="字里行间"
geometry() { xwininfo -name "$title" | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print w, h, x, y}'; }
await() {
  for _ in $(seq 200); do [[ -s $1 ]] && return 0; sleep 0.05; done
  fail "the game never reached $(basename "$1")"
}
# A run of the game on the script $work/NAME.txt, in the background; end_game waits for it.
start_game() {
  "$pelnor" --seed 1 --data-dir "$work/data" --script "$work/$1.txt" 2>"$work/$1.err" &
  game=$!
  pids+=("$game")
}
end_game() { wait "$game" || { cat "$work/$1.err" >&2; fail "the $1 run failed"; }; }
cat >"$work/first.txt" <<END
wait 1
shot $work/windowed.png
wait 1.5
key f11
wait 0.5
shot $work/full.png
wait 1.5
key f11
wait 0.5
shot $work/back.png
wait 1.5
quit
END
start_game first
await "$work/windowed.png"
read -r w h x y < <(geometry)
echo "x11: first window ${w}x${h}+${x}+${y}"
(( w > 0 && h <= 1080 * 9 / 10 + 1 && h >= 1080 * 8 / 10 )) || fail "the first window ${w}x${h} does not fit 1920x1080 as it should"
(( w * 16 / 9 - h <= 2 && h - w * 16 / 9 <= 2 )) || fail "the first window ${w}x${h} is not 9:16"
(( x + w / 2 - 960 <= 2 && 960 - x - w / 2 <= 2 )) || fail "the first window is not centred (x $x)"
# Read whole before it is searched: grep -q leaving early would fail the pipe.
icon=$(xprop -name "$title" _NET_WM_ICON 2>&1 || true)
[[ $icon == *"Icon ("* ]] || fail "the window has no icon: ${icon:0:200}"
await "$work/full.png"
sleep 0.3
read -r fw fh _ _ < <(geometry)
[[ "$fw $fh" == "1920 1080" ]] || fail "F11 gave ${fw}x${fh}, not the whole screen"
await "$work/back.png"
sleep 0.3
read -r bw bh bx by < <(geometry)
[[ "$bw $bh $bx $by" == "$w $h $x $y" ]] || fail "F11 again gave ${bw}x${bh}+${bx}+${by}, not the window of before"
end_game first

# 3. A restart opens the window where the last one was.
cat >"$work/again.txt" <<END
wait 1
shot $work/again.png
wait 1
quit
END
start_game again
await "$work/again.png"
read -r aw ah ax ay < <(geometry)
[[ "$aw $ah $ax $ay" == "$w $h $x $y" ]] || fail "the restart opened ${aw}x${ah}+${ax}+${ay}, not ${w}x${h}+${x}+${y}"
end_game again
echo "x11: titled, with an icon, fits 1920x1080, F11 and back, restored at a restart"
