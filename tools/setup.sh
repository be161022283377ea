#!/usr/bin/env bash
# Installs everything the build presets need on Debian 12 and cross-builds the
# third-party libraries of the Windows targets (bzip2, pugixml, zlib, and Google Benchmark for
# the benchmark programs) for x64 and x86 from Debian's own source packages, so every target uses
# the same library versions.
# Idempotent: once everything is in place a run only checks and exits.
#
# Cache: ${RQ5500_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rq5500}
#   mingw64/include, mingw64/lib   cross-built headers and static libraries, x64
#   mingw32/include, mingw32/lib   the same for x86
#   src/                           fetched source packages (kept for reference)
#
#   tools/setup.sh

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail

log() { printf 'setup: %s\n' "$*"; }
die() { printf 'setup: error: %s\n' "$*" >&2; exit 1; }

# Root only for apt-get install/update and the deb-src file; the cross-builds
# run as the calling user.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    env DEBIAN_FRONTEND=noninteractive "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo env DEBIAN_FRONTEND=noninteractive "$@"
  else
    die "need root (or sudo) to run: $*"
  fi
}

PACKAGES=(
  g++ cmake ninja-build clang clang-format
  libclang-rt-14-dev # clang's libFuzzer/sanitizer runtimes, only recommended by clang
  libbz2-dev libpugixml-dev zlib1g-dev
  googletest libgtest-dev libbenchmark-dev
  mingw-w64 gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
  mingw-w64-tools # widl: the interface definition into the type library the modules carry
  libwine-dev # the system's interface definitions (unknwn.idl) that ours imports
  # wine32 comes from the i386 architecture (multiarch): with it, 64-bit prefixes run 32-bit
  # programs too (WoW64).
  wine wine64 wine32:i386 xvfb xauth
  x11-apps imagemagick # tools/page-screenshots.sh: xwd grabs the Xvfb screen, convert crops it
  zip unzip # tools/package.sh and the check of its archive
  libopencv-dev libyuv-dev # bench/: the peer benchmark of the imaging steps
  nsis # makensis: tools/package.sh's installer
  dpkg-dev
)
FOREIGN_ARCH=i386

CACHE=${RQ5500_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rq5500}
# Bump when the cross-build recipe below changes, so caches get rebuilt.
RECIPE=3

# The Windows targets: compiler prefix, CMake processor name and cache folder each.
TARGETS=(x86_64-w64-mingw32 i686-w64-mingw32)
declare -A TARGET_PROCESSOR=([x86_64-w64-mingw32]=x86_64 [i686-w64-mingw32]=i686)
declare -A TARGET_FOLDER=([x86_64-w64-mingw32]=mingw64 [i686-w64-mingw32]=mingw32)

# use_target TRIPLET: points the cross-build variables below at one Windows target.
use_target() {
  TARGET=$1
  PROCESSOR=${TARGET_PROCESSOR[$TARGET]}
  CROSS_CC=$TARGET-gcc-posix
  CROSS_CXX=$TARGET-g++-posix
  CROSS_AR=$TARGET-ar
  CROSS_RANLIB=$TARGET-ranlib
  PREFIX=$CACHE/${TARGET_FOLDER[$TARGET]}
  STAMP=$PREFIX/.setup-stamp
}

missing_packages() {
  local installed native
  native=$(dpkg --print-architecture)
  # dpkg-query fails when any of them is unknown; the lines it prints still count. Each installed
  # package is listed as name:arch, and also as plain name when it is native or of any
  # architecture, so that both "g++" and "wine32:i386" match.
  installed=$( (dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" \
    2>/dev/null || true) | awk -v native="$native" '$3 == "ii" {
      print $1 ":" $2
      if ($2 == native || $2 == "all") print $1
    }')
  local p
  for p in "${PACKAGES[@]}"; do
    grep -qxF "$p" <<<"$installed" || printf '%s\n' "$p"
  done
}

expected_stamp() {
  printf 'recipe=%s\ncc=%s\n' "$RECIPE" "$("$CROSS_CXX" --version | head -n1)"
}

# True when the current target's libraries are built with the current recipe and compiler.
cross_up_to_date() {
  [ -f "$STAMP" ] && [ -f "$PREFIX/lib/libbz2.a" ] && [ -f "$PREFIX/lib/libpugixml.a" ] &&
    [ -f "$PREFIX/lib/libz.a" ] && [ -f "$PREFIX/include/bzlib.h" ] &&
    [ -f "$PREFIX/include/pugixml.hpp" ] && [ -f "$PREFIX/include/zlib.h" ] &&
    [ -f "$PREFIX/lib/libbenchmark.a" ] && [ -f "$PREFIX/include/benchmark/benchmark.h" ] &&
    command -v "$CROSS_CXX" >/dev/null 2>&1 &&
    [ "$(head -n2 "$STAMP")" = "$(expected_stamp)" ]
}

# The targets whose libraries must be (re)built, one a line.
stale_targets() {
  local t
  for t in "${TARGETS[@]}"; do
    use_target "$t"
    cross_up_to_date || printf '%s\n' "$t"
  done
}

# --- deb-src ----------------------------------------------------------------

deb_src_enabled() {
  local lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
  grep -Eqs '^[[:space:]]*deb-src[[:space:]]' "${lists[@]}" && return 0
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # Paragraph mode: one record per stanza. Plain POSIX awk (mawk on Debian).
    awk 'BEGIN { RS = ""; found = 0 }
         { s = tolower($0) }
         s ~ /(^|\n)types:[^\n]*deb-src/ && s !~ /(^|\n)enabled:[[:space:]]*no/ { found = 1 }
         END { exit !found }' "$f" && return 0
  done
  return 1
}

# Turns every enabled deb822 "Types: deb" stanza into a deb-src stanza with the
# same URIs, components and keys. Only suites of this release are kept (others
# are usually third-party repositories without sources) unless ALL=1.
derive_deb822() {
  awk -v codename="$1" -v all="$2" '
    function suite_ok(s) { return all || s == codename || index(s, codename "-") == 1 || index(s, codename "/") == 1 }
    function flush(   i, n, w, types, isdeb, keep, k) {
      if (!nf) return
      isdeb = 0
      n = split(val["types"], w, /[[:space:]]+/)
      for (i = 1; i <= n; i++) if (w[i] == "deb") isdeb = 1
      if (isdeb && tolower(val["enabled"]) !~ /^[[:space:]]*no/) {
        keep = ""
        n = split(val["suites"], w, /[[:space:]]+/)
        for (i = 1; i <= n; i++) if (w[i] != "" && suite_ok(w[i])) keep = keep " " w[i]
        if (keep != "") {
          print "Types: deb-src"
          for (k = 1; k <= nf; k++) {
            if (key[k] == "types" || key[k] == "architectures" || key[k] == "enabled") continue
            if (key[k] == "suites") print name[k] ":" keep
            else print name[k] ":" raw[k]
          }
          print ""
        }
      }
      nf = 0; delete val
    }
    FNR == 1 { flush() }
    /^#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    /^[[:space:]]/ { raw[nf] = raw[nf] "\n" $0; val[key[nf]] = val[key[nf]] " " $0; next }
    {
      p = index($0, ":"); if (!p) next
      nf++; name[nf] = substr($0, 1, p - 1); key[nf] = tolower(name[nf])
      raw[nf] = substr($0, p + 1); val[key[nf]] = raw[nf]
    }
    END { flush() }' "${@:3}"
}

# Same for one-line "deb [options] uri suite components" entries.
derive_oneline() {
  awk -v codename="$1" -v all="$2" '
    function suite_ok(s) { return all || s == codename || index(s, codename "-") == 1 || index(s, codename "/") == 1 }
    /^[[:space:]]*deb[[:space:]]/ {
      line = $0; sub(/^[[:space:]]*deb[[:space:]]+/, "", line)
      opts = ""
      if (line ~ /^\[/) { e = index(line, "]"); opts = substr(line, 1, e) " "; line = substr(line, e + 1); sub(/^[[:space:]]+/, "", line) }
      n = split(line, w, /[[:space:]]+/)
      i = (w[1] == "") ? 2 : 1
      if (suite_ok(w[i + 1])) print "deb-src " opts line
    }' "${@:3}"
}

ensure_deb_src() {
  deb_src_enabled && return 0
  local codename lists=() sources=() f
  codename=$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && lists+=("$f"); done
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && sources+=("$f"); done
  local one="" d822="" all
  for all in 0 1; do
    [ ${#lists[@]} -gt 0 ] && one=$(derive_oneline "$codename" "$all" "${lists[@]}")
    [ ${#sources[@]} -gt 0 ] && d822=$(derive_deb822 "$codename" "$all" "${sources[@]}")
    [ -n "$one$d822" ] && break
  done
  [ -n "$one$d822" ] || die "no 'deb' apt source entries found to derive deb-src entries from"
  if [ -n "$d822" ]; then
    log "enabling source packages: /etc/apt/sources.list.d/rq5500-deb-src.sources"
    printf '%s\n' "$d822" | as_root tee /etc/apt/sources.list.d/rq5500-deb-src.sources >/dev/null
  fi
  if [ -n "$one" ]; then
    log "enabling source packages: /etc/apt/sources.list.d/rq5500-deb-src.list"
    printf '%s\n' "$one" | as_root tee /etc/apt/sources.list.d/rq5500-deb-src.list >/dev/null
  fi
  NEED_UPDATE=1
}

SOURCE_PACKAGES=(bzip2 pugixml zlib benchmark)

have_source_index() {
  local p
  for p in "${SOURCE_PACKAGES[@]}"; do
    # grep reads to the end: with -q it would stop early and, under pipefail, apt-cache's broken
    # pipe would count as a missing package.
    apt-cache showsrc --only-source "$p" 2>/dev/null | grep '^Package:' >/dev/null || return 1
  done
}

apt_update() {
  log "apt-get update"
  as_root apt-get update -qq || die "apt-get update failed"
  NEED_UPDATE=0
}

# --- cross-builds -------------------------------------------------------------

# Compiles C files of a source tree in parallel into the static library $PREFIX/lib/lib<name>.a.
#   build_c_library name src obj "compiler flags" file...   (file names without ".c")
build_c_library() {
  local name=$1 src=$2 obj=$3 flags=$4
  shift 4
  log "building $name ($(basename "$src")) with $CROSS_CC"
  mkdir -p "$obj"
  local m pids=() pid rc=0
  for m in "$@"; do
    # shellcheck disable=SC2086 # the flags are separate words
    "$CROSS_CC" $flags -c "$src/$m.c" -o "$obj/$m.o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || rc=1; done
  [ "$rc" -eq 0 ] || die "$name compilation failed"
  rm -f "$obj/lib$name.a"
  "$CROSS_AR" rcs "$obj/lib$name.a" "$obj"/*.o
  "$CROSS_RANLIB" "$obj/lib$name.a"
  install -D -m 644 "$obj/lib$name.a" "$PREFIX/lib/lib$name.a"
}

build_bzip2() {
  local src=$1 obj=$2
  # The library objects only; the bzip2/bzip2recover programs are not needed.
  build_c_library bz2 "$src" "$obj" "-O2 -Wall -D_FILE_OFFSET_BITS=64" \
    blocksort huffman crctable randtable compress decompress bzlib
  install -D -m 644 "$src/bzlib.h" "$PREFIX/include/bzlib.h"
}

build_zlib() {
  local src=$1 obj=$2
  # The in-memory deflate and inflate streams and the checksums; the gz* file functions and the
  # example programs are not needed.
  build_c_library z "$src" "$obj" "-O2 -Wall" \
    adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil
  install -D -m 644 "$src/zlib.h" "$PREFIX/include/zlib.h"
  install -D -m 644 "$src/zconf.h" "$PREFIX/include/zconf.h"
}

# cross_cmake NAME SRC OBJ [CMAKE OPTIONS...]: configures, builds and installs a
# CMake project as static libraries for Windows into the prefix.
cross_cmake() {
  local name=$1 src=$2 obj=$3
  shift 3
  log "building $name ($(basename "$src")) with $CROSS_CXX"
  cmake -S "$src" -B "$obj" -G Ninja -Wno-dev \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$PROCESSOR" \
    -DCMAKE_C_COMPILER="$CROSS_CC" -DCMAKE_CXX_COMPILER="$CROSS_CXX" \
    -DCMAKE_AR="$(command -v "$CROSS_AR")" -DCMAKE_RANLIB="$(command -v "$CROSS_RANLIB")" \
    -DCMAKE_RC_COMPILER="$(command -v "$TARGET-windres")" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_INSTALL_INCLUDEDIR=include "$@" >"$obj.log" 2>&1 ||
    { cat "$obj.log" >&2; die "$name configure failed"; }
  { cmake --build "$obj" && cmake --install "$obj"; } >>"$obj.log" 2>&1 ||
    { cat "$obj.log" >&2; die "$name build failed"; }
}

build_pugixml() {
  # Default configuration (char and wchar_t interfaces, exceptions on), static.
  cross_cmake pugixml "$1" "$2" -DPUGIXML_BUILD_TESTS=OFF
}

build_benchmark() {
  # The library alone: its own tests would need GoogleTest and the network. Debian's
  # sources read no version from git; 0.0.0 makes them take the project's own.
  cross_cmake benchmark "$1" "$2" -DGIT_VERSION=0.0.0 -DBENCHMARK_ENABLE_TESTING=OFF \
    -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF
}

# Unpacks the newest source of a package that the mirror serves. A security update's sources can be
# listed in the index yet missing from the mirror; then the next older version is taken.
fetch_source() {
  local pkg=$1 version aptopts=(-qq)
  # As root the download would otherwise warn that user _apt cannot write here.
  [ "$(id -u)" -eq 0 ] && aptopts+=(-o APT::Sandbox::User=root)
  for version in $(apt-cache showsrc --only-source "$pkg" | awk '/^Version:/ { print $2 }' |
    sort -u -r -V); do
    apt-get "${aptopts[@]}" source "$pkg=$version" && return 0
  done
  return 1
}

# cross_build TRIPLET...: fetches the sources once and builds them for each target given.
cross_build() {
  local srcdir=$CACHE/src work=$CACHE/build
  rm -rf "$srcdir" "$work"
  mkdir -p "$srcdir" "$work"
  log "fetching source packages ${SOURCE_PACKAGES[*]} into $srcdir"
  local p
  for p in "${SOURCE_PACKAGES[@]}"; do
    (cd "$srcdir" && fetch_source "$p" >>"$work/apt-source.log" 2>&1) ||
      { cat "$work/apt-source.log" >&2; die "apt-get source $p failed"; }
  done
  local bz pg zl bm
  bz=$(find "$srcdir" -mindepth 1 -maxdepth 1 -type d -name 'bzip2-*' | head -n1)
  pg=$(find "$srcdir" -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' | head -n1)
  zl=$(find "$srcdir" -mindepth 1 -maxdepth 1 -type d -name 'zlib-*' | head -n1)
  bm=$(find "$srcdir" -mindepth 1 -maxdepth 1 -type d -name 'benchmark-*' | head -n1)
  [ -n "$bz" ] && [ -n "$pg" ] && [ -n "$zl" ] && [ -n "$bm" ] ||
    die "unpacked sources not found in $srcdir"
  local t
  for t in "$@"; do
    use_target "$t"
    rm -rf "$PREFIX"
    mkdir -p "$PREFIX"
    build_bzip2 "$bz" "$work/$t/bzip2"
    build_pugixml "$pg" "$work/$t/pugixml"
    build_zlib "$zl" "$work/$t/zlib"
    build_benchmark "$bm" "$work/$t/benchmark"
    { expected_stamp; (cd "$srcdir" && ls ./*.dsc); } >"$STAMP"
  done
  rm -rf "$work"
}

# wine32 is a package of the i386 architecture, which dpkg must know before apt can find it.
ensure_foreign_arch() {
  dpkg --print-foreign-architectures | grep -qxF "$FOREIGN_ARCH" && return 0
  log "enabling the $FOREIGN_ARCH architecture (multiarch)"
  as_root dpkg --add-architecture "$FOREIGN_ARCH"
  NEED_UPDATE=1
}

# --- main -------------------------------------------------------------------

NEED_UPDATE=0
mapfile -t missing < <(missing_packages)
stale=()
[ ${#missing[@]} -eq 0 ] && mapfile -t stale < <(stale_targets)
need_cross=1
[ ${#missing[@]} -eq 0 ] && [ ${#stale[@]} -eq 0 ] && need_cross=0

# Architecture and deb-src first, so that a fresh machine needs a single apt-get update.
[ ${#missing[@]} -gt 0 ] && ensure_foreign_arch
[ "$need_cross" -eq 1 ] && ensure_deb_src

if [ ${#missing[@]} -gt 0 ]; then
  apt_update
  log "installing: ${missing[*]}"
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    die "apt-get install failed"
fi

if [ "$need_cross" -eq 1 ]; then
  # Several scripts call this one; two cross-builds must not share the cache.
  mkdir -p "$CACHE"
  exec 8>"$CACHE/.setup.lock"
  flock 8
  mapfile -t stale < <(stale_targets)
fi
if [ ${#stale[@]} -gt 0 ]; then
  # NEED_UPDATE still set: deb-src entries were just added after the last update.
  if [ "$NEED_UPDATE" -eq 1 ] || ! have_source_index; then apt_update; fi
  have_source_index || die "source packages ${SOURCE_PACKAGES[*]} not found (are the deb-src entries usable?)"
  cross_build "${stale[@]}"
else
  log "packages and cross-built libraries up to date"
fi
log "cache: $CACHE"
