#!/bin/sh
# The Debian package, unpacked into a temporary root with dpkg -x, runs from there: headless, it
# opens each game's chapter list with no asset missing, and nothing in it points into the build
# tree. Skipped (status 77) until `cpack --preset default` has made the package.
#
#   installed_run.sh DEB BUILD_DIR BUILT_EXE
set -eu
deb=$1
build=$2
built=$3
if [ ! -f "$deb" ] || [ "$deb" -ot "$built" ]; then
  echo "installed_run: no package $deb newer than the build; make it with: cpack --preset default"
  exit 77
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "installed_run: $*" >&2
  exit 1
}

dpkg -x "$deb" "$root/pkg"
exe=$root/pkg/usr/games/pelnor
[ -x "$exe" ] || fail "the package has no usr/games/pelnor"
if grep -aqF "$build" "$exe"; then fail "the installed executable names the build tree $build"; fi

# From the start menu into each chapter list and back; the dump shows which title each one has.
cat >"$root/script.txt" <<'END'
wait 2.5
tap 360 520
wait 1.5
dump
key back
wait 1.5
tap 360 420
wait 1.5
dump
key back
wait 1.5
tap 360 320
wait 1.5
dump
END
XDG_DATA_HOME=$root/xdg "$exe" --headless --seed 1 --script "$root/script.txt" \
  >"$root/out" 2>"$root/err" || { cat "$root/err" >&2; fail "the installed game failed"; }
if [ -s "$root/err" ]; then
  cat "$root/err" >&2
  fail "the installed game reported the lines above"
fi
for title in game_title0.png game_title1.png game_title2.png; do
  grep -q "\"image\":\"$title\"" "$root/out" || fail "no chapter list showing $title"
done
if grep -qF "$build" "$root/out"; then fail "the scene names the build tree $build"; fi
[ -f "$root/xdg/pelnor/settings.db" ] || fail "no settings.db in \$XDG_DATA_HOME/pelnor"

# The game looks for its assets in the unpacked tree: without its stamp that tree is the one named.
rm "$root/pkg/usr/share/pelnor/asset-tree.stamp"
printf 'quit\n' | XDG_DATA_HOME=$root/xdg "$exe" --headless --script - 2>"$root/err2" || true
grep -qF "$root/pkg/usr/share/pelnor" "$root/err2" || {
  cat "$root/err2" >&2
  fail "the installed game does not look for its assets in its own prefix"
}
echo "installed_run: the unpacked package opens the three chapter lists from its own prefix"
