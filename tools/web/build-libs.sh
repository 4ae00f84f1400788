#!/usr/bin/env bash
# Builds the C libraries of the browser build with Emscripten from Debian 12's source packages
# into BUILD/libs-KEY/{include,lib} and points BUILD/libs at it. KEY hashes the versions Debian
# offers and this script, so a finished tree is reused until one of them changes.
# Usage: tools/web/build-libs.sh BUILD_DIR [JOBS]
# Most libraries are compiled file by file here: their own build systems spend minutes probing
# a compiler whose answers never change (every probe is an emcc run). SDL2 keeps its CMake, with
# its probes' answers given up front from tools/web/sdl2-probes.cmake.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

# A deb-src list of our own, so the machine's apt configuration stays as it is.
apt_dir="$build/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat >"$apt_dir/parts/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")

mapfile -t packages < <(sed 's/#.*//; /^[[:space:]]*$/d' "$here/libs.txt")

versions() {
  for p in "${packages[@]}"; do
    echo "$p $(apt-cache "${apt_opts[@]}" showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
}

# The list is read afresh at most once a day; offline, the last one read decides.
if [[ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]]; then
  apt-get "${apt_opts[@]}" update >"$apt_dir/update.log" 2>&1 ||
    echo "web: cannot refresh Debian's source list (see $apt_dir/update.log); using the last one" >&2
fi
resolved="$(versions)"
if grep -q ' $' <<<"$resolved"; then
  echo "web: Debian offers no source for: $(grep ' $' <<<"$resolved" | tr '\n' ' ')" >&2
  exit 1
fi
key="$( (echo "$resolved"; cat "${BASH_SOURCE[0]}" "$here/sdl2-probes.cmake"; emcc --version | head -1) | sha256sum | cut -c1-12)"
prefix="$build/libs-$key"
if [[ -f "$prefix/.done" ]]; then
  ln -sfn "libs-$key" "$build/libs"
  exit 0
fi

echo "web: building the libraries into $prefix (once per version)" >&2
start=$SECONDS
rm -rf "$prefix" "$build/lib-src" "$build/lib-obj"
mkdir -p "$prefix/include" "$prefix/lib" "$build/lib-src" "$build/lib-obj"
src="$build/lib-src"
(cd "$src" && apt-get "${apt_opts[@]}" source "${packages[@]}" >"$apt_dir/source.log" 2>&1) || {
  echo "web: apt-get source failed (see $apt_dir/source.log)" >&2
  exit 1
}
dir_of() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

cflags=(-O2 -I"$prefix/include")

# compile NAME OUTDIR FLAGS... -- FILES...: one object per file, JOBS at once, then an archive.
compile() {
  local name="$1"
  shift
  local flags=()
  while [[ "$1" != "--" ]]; do
    flags+=("$1")
    shift
  done
  shift
  local obj="$build/lib-obj/$name"
  mkdir -p "$obj"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="$0/$(basename "$f").o"; case "$f" in *.cc|*.cpp) c=em++;; *) c=emcc;; esac; $c "$@" -c "$f" -o "$o" || exit 255' \
    "$obj" {} "${flags[@]}"
  emar rcs "$prefix/lib/lib$name.a" "$obj"/*.o
}

# zlib: its CMake wants a Windows resource file Debian's tree lacks.
lib_zlib() {
  z="$(dir_of zlib)"
  cp "$z/zconf.h.in" "$prefix/include/zconf.h"
  cp "$z/zlib.h" "$prefix/include/"
  compile z "${cflags[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
    "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
}

# libpng with its shipped default configuration.
lib_png() {
  p="$(dir_of libpng1.6)"
  cp "$p/scripts/pnglibconf.h.prebuilt" "$prefix/include/pnglibconf.h"
  cp "$p/png.h" "$p/pngconf.h" "$prefix/include/"
  compile png "${cflags[@]}" -DPNG_ARM_NEON_OPT=0 -- \
    "$p"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
}

# libjpeg-turbo: its CMake writes the configuration headers; no SIMD in WebAssembly.
# Its probe of size_t's width comes out wrong under Emscripten; wasm32 has 4 bytes.
lib_jpeg() {
  j="$(dir_of libjpeg-turbo)"
  emcmake cmake -S "$j" -B "$build/lib-obj/jpeg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    -DSIZEOF_SIZE_T=4 -DHAVE_SIZEOF_SIZE_T=TRUE -DCMAKE_INSTALL_PREFIX="$prefix" >"$build/lib-obj/jpeg.log" 2>&1
  sed -i 's/#define SIZEOF_SIZE_T .*/#define SIZEOF_SIZE_T 4/' "$build/lib-obj/jpeg/jconfigint.h"
  ninja -C "$build/lib-obj/jpeg" -j "$jobs" jpeg-static >>"$build/lib-obj/jpeg.log" 2>&1
  cp "$build/lib-obj/jpeg/libjpeg.a" "$prefix/lib/"
  cp "$j"/{jpeglib.h,jmorecfg.h,jerror.h} "$build/lib-obj/jpeg/jconfig.h" "$prefix/include/"
}

# libwebp's decoder: the site stores its pictures as lossless WebP, a quarter smaller than PNG.
lib_webp() {
  w="$(dir_of libwebp)"
  mkdir -p "$prefix/include/webp"
  cp "$w"/src/webp/{decode.h,types.h} "$prefix/include/webp/"
  compile webp "${cflags[@]}" -I"$w" -- "$w"/src/dec/*.c "$w"/src/dsp/*.c "$w"/src/utils/*.c
}

# FreeType: the default module set, against our zlib (its own copy would clash with it).
lib_freetype() {
  f="$(dir_of freetype)"
  emcmake cmake -S "$f" -B "$build/lib-obj/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$build/lib-obj/freetype.log" 2>&1
  ninja -C "$build/lib-obj/freetype" -j "$jobs" install >>"$build/lib-obj/freetype.log" 2>&1
}

# HarfBuzz: its one-file build, on FreeType.
lib_harfbuzz() {
  h="$(dir_of harfbuzz)"
  mkdir -p "$prefix/include/harfbuzz"
  cp "$h"/src/hb*.h "$prefix/include/harfbuzz/"
  compile harfbuzz "${cflags[@]}" -I"$prefix/include/freetype2" -DHAVE_FREETYPE=1 -fno-exceptions \
    -fno-rtti -DHB_NO_MT -- "$h/src/harfbuzz.cc"
}

# SDL2 through its CMake, the probes answered beforehand.
lib_sdl2() {
  s="$(dir_of libsdl2)"
  emcmake cmake -S "$s" -B "$build/lib-obj/sdl2" -G Ninja -C "$here/sdl2-probes.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >"$build/lib-obj/sdl2.log" 2>&1
  ninja -C "$build/lib-obj/sdl2" -j "$jobs" install >>"$build/lib-obj/sdl2.log" 2>&1
}

# SDL_image: PNG and JPEG through libpng and libjpeg, which give the desktop's pixels, and WebP.
lib_sdl_image() {
  i="$(dir_of libsdl2-image)"
  cp "$i/SDL_image.h" "$sdl_inc/"
  compile SDL2_image "${cflags[@]}" -I"$sdl_inc" -DLOAD_PNG -DLOAD_JPG -DLOAD_WEBP -- "$i"/IMG*.c
}

# SDL_ttf on FreeType with HarfBuzz shaping.
lib_sdl_ttf() {
  t="$(dir_of libsdl2-ttf)"
  cp "$t/SDL_ttf.h" "$sdl_inc/"
  compile SDL2_ttf "${cflags[@]}" -I"$sdl_inc" -I"$prefix/include/freetype2" -I"$prefix/include/harfbuzz" \
    -DTTF_USE_HARFBUZZ=1 -- "$t/SDL_ttf.c"
}

# SDL_mixer: WAV and MP3 (dr_mp3), all the game plays.
lib_sdl_mixer() {
  m="$(dir_of libsdl2-mixer)"
  cp "$m/include/SDL_mixer.h" "$sdl_inc/"
  compile SDL2_mixer "${cflags[@]}" -I"$sdl_inc" -I"$m/include" -I"$m/src" -I"$m/src/codecs" \
    -DMUSIC_WAV -DMUSIC_MP3_DRMP3 -- "$m"/src/*.c "$m"/src/codecs/*.c
}

# SQLite's amalgamation, generated from Debian's tree.
lib_sqlite() {
  q="$(dir_of sqlite3)"
  (cd "$q" && ./configure >"$build/lib-obj/sqlite-configure.log" 2>&1 && make sqlite3.c >>"$build/lib-obj/sqlite-configure.log" 2>&1)
  cp "$q/sqlite3.h" "$prefix/include/"
  compile sqlite3 "${cflags[@]}" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -- "$q/sqlite3.c"
}

# pugixml, from the source package (the -dev package has no .cpp).
lib_pugixml() {
  x="$(dir_of pugixml)"
  cp "$x"/src/pugixml.hpp "$x"/src/pugiconfig.hpp "$prefix/include/"
  compile pugixml "${cflags[@]}" -- "$x/src/pugixml.cpp"
}

# CLI11 is header-only; the build's sysroot does not see /usr/include.
lib_cli11() {
  cp -r /usr/include/CLI "$prefix/include/"
}

# GoogleTest and GoogleMock for the test programs under node, from Debian's own source copy.
lib_gtest() {
  g=/usr/src/googletest
  # With exceptions, as the tests are built: a test that throws is a failure, not the end.
  cflags+=(-fexceptions)
  compile gtest "${cflags[@]}" -I"$g/googletest/include" -I"$g/googletest" -- "$g/googletest/src/gtest-all.cc"
  compile gtest_main "${cflags[@]}" -I"$g/googletest/include" -- "$g/googletest/src/gtest_main.cc"
  compile gmock "${cflags[@]}" -I"$g/googletest/include" -I"$g/googlemock/include" -I"$g/googlemock" -- \
    "$g/googlemock/src/gmock-all.cc"
  cp -r "$g/googletest/include/gtest" "$g/googlemock/include/gmock" "$prefix/include/"
}

lib_freetype_and_harfbuzz() {
  lib_freetype
  lib_harfbuzz
}

# together F...: the builds named run side by side (each one compiles JOBS files at once); the
# first that fails is named and ends the script. Most of these are one or a few big files, so
# one at a time would leave cores idle.
together() {
  local pids=() names=() i
  for f in "$@"; do
    ("$f") &
    pids+=($!)
    names+=("$f")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || {
      echo "web: ${names[$i]#lib_} failed (logs in $build/lib-obj)" >&2
      exit 1
    }
  done
}

sdl_inc="$prefix/include/SDL2"
lib_zlib
together lib_png lib_jpeg lib_webp lib_sdl2 lib_sqlite lib_pugixml lib_cli11 lib_gtest \
  lib_freetype_and_harfbuzz
together lib_sdl_image lib_sdl_ttf lib_sdl_mixer

echo "$resolved" >"$prefix/versions.txt"
# Trees of other versions are of no further use.
find "$build" -maxdepth 1 -name 'libs-*' ! -name "libs-$key" -exec rm -rf {} +
touch "$prefix/.done"
ln -sfn "libs-$key" "$build/libs"
rm -rf "$build/lib-src" "$build/lib-obj"
echo "web: libraries built in $((SECONDS - start)) s" >&2
