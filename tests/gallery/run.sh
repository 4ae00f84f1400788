#!/bin/sh
# Screenshot gallery: runs each tests/gallery/*.script on the headless game, each in a fresh data
# directory with --seed 1, and collects one PNG a screen (named after the script) in OUT.
#
#   tests/gallery/run.sh [BUILD_DIR] [NAME...]    build what is out of date in BUILD_DIR (default
#                                                 build), then run all scripts or the NAMEd ones
#   --no-build --pelnor EXE --store EXE --out DIR  what the CMake target `gallery` passes
#   --language CN|TW                              the edition shot (default CN; TW writes into
#                                                 OUT/zh-Hant unless --out is given)
#
# A script's lines "#store KEY TYPE VALUE" are written into its data directory's settings.db
# before the game starts (TYPE: bool, int or string), so a screen can show any progress. Its lines
# "#expect TEXT" must each appear in the scene dump taken after the shot (a class, a picture
# name, a label's text), so a tap that no longer hits its target fails the run.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
build=""
pelnor=""
store=""
out=""
do_build=1
names=""
language=CN
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) do_build=0 ;;
    --pelnor) pelnor=$2; shift ;;
    --store) store=$2; shift ;;
    --out) out=$2; shift ;;
    --language) language=$2; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *)
      if [ -z "$build" ] && [ -d "$1" ]; then build=$1; else names="$names $1"; fi ;;
  esac
  shift
done
if [ -z "$build" ]; then
  build="$here/../../build"
  if [ "$do_build" = 1 ] && [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$here/../.." && cmake --preset default >/dev/null) ||
      { echo "run.sh: configuring build/ failed (try: cmake --preset default)" >&2; exit 1; }
  fi
fi
build=$(cd "$build" 2>/dev/null && pwd) || { echo "run.sh: no build directory $build" >&2; exit 2; }

if [ "$do_build" = 1 ]; then
  cmake --build "$build" --target pelnor gallery_store assets_art content_assets -- -j4 >/dev/null ||
    { echo "run.sh: building in $build failed (run cmake --build $build to see why)" >&2; exit 1; }
fi
[ -n "$pelnor" ] || pelnor="$build/app/pelnor"
[ -n "$store" ] || store="$build/tests/gallery/gallery_store"
if [ -z "$out" ]; then
  out="$build/gallery"
  [ "$language" = CN ] || out="$out/zh-Hant"
fi
# The Traditional edition's screens say in Traditional characters what a script expects.
expect_filter=cat
if [ "$language" = TW ]; then
  command -v opencc >/dev/null || { echo "run.sh: the TW gallery needs opencc" >&2; exit 1; }
  expect_filter="opencc -c s2twp"
fi
for exe in "$pelnor" "$store"; do
  [ -x "$exe" ] || { echo "run.sh: $exe is missing; build it first" >&2; exit 1; }
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

if [ -z "$names" ]; then
  names=$(cd "$here" && ls *.script | sed 's/\.script$//')
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/pelnor-gallery.XXXXXX")
trap 'rm -rf "$work"' EXIT
# One screen. Its messages go to stderr and a good screen leaves $work/NAME.ok, so screens can be
# shot side by side and still be reported in order.
shoot() {
  name=$1
  script="$here/$name.script"
  if [ ! -f "$script" ]; then
    echo "run.sh: no script $script" >&2
    return 0
  fi
  data="$work/$name"
  mkdir -p "$data"
  # shellcheck disable=SC2046  # the store arguments are plain words by construction
  set -- $(sed -n 's/^#store[ \t]\{1,\}//p' "$script")
  if [ $# -gt 0 ] && ! "$store" "$data" "$@"; then
    echo "run.sh: $name: bad #store lines" >&2
    return 0
  fi
  rm -f "$out/$name.png"
  # A dump after the shot lets the "#expect" lines check that the screen is the one meant.
  { cat "$script"; echo; echo dump; } >"$work/$name.script"
  if ! (cd "$out" && "$pelnor" --headless --data-dir "$data" --seed 1 --language "$language" \
        --script "$work/$name.script" >"$work/$name.dump" 2>"$work/$name.log"); then
    echo "run.sh: $name failed:" >&2
    tail -n 5 "$work/$name.log" >&2
    return 0
  fi
  if [ ! -s "$out/$name.png" ]; then
    echo "run.sh: $name wrote no $name.png (its script must end with: shot $name.png)" >&2
    return 0
  fi
  missing=$(sed -n 's/^#expect[ \t]\{1,\}//p' "$script" | $expect_filter | while IFS= read -r want; do
    grep -qF -- "$want" "$work/$name.dump" || printf '%s\n' "$want"
  done)
  if [ -n "$missing" ]; then
    echo "run.sh: $name: the screen lacks what the script expects (did the taps miss?):" >&2
    printf '%s\n' "$missing" | sed 's/^/  /' >&2
    return 0
  fi
  : >"$work/$name.ok"
}

# Each run is one process on one core, most of it start-up and PNG compression: as many at once
# as there are cores.
at_once=$(nproc 2>/dev/null || echo 2)
running=0
for name in $names; do
  name=${name%.script}
  shoot "$name" 2>"$work/$name.err" &
  running=$((running + 1))
  if [ "$running" -ge "$at_once" ]; then
    wait
    running=0
  fi
done
wait
failed=0
count=0
for name in $names; do
  name=${name%.script}
  cat "$work/$name.err" >&2
  if [ -e "$work/$name.ok" ]; then count=$((count + 1)); else failed=1; fi
done

# One page to look at them all side by side.
{
  echo '<!doctype html><meta charset="utf-8"><title>pelnor gallery</title>'
  echo '<style>body{background:#333;color:#eee;font:14px sans-serif}figure{display:inline-block;margin:8px}img{width:270px}</style>'
  for png in "$out"/*.png; do
    [ -e "$png" ] || continue
    b=$(basename "$png")
    echo "<figure><a href=\"$b\"><img src=\"$b\"></a><figcaption>${b%.png}</figcaption></figure>"
  done
} >"$out/index.html"

echo "gallery: $count screen(s) in $out"
exit $failed
