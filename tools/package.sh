#!/usr/bin/env bash
# Makes the zip for Windows users: the camera module for 64-bit and for 32-bit programs, the
# rq5500 program of each bitness, the SDK for application developers (headers, interface
# definition and type libraries, an example, the docs), a short text on installing, and SHA-256
# checksums; and an installer of the same files.
#
#   tools/package.sh [--no-build [--x64-build DIR] [--x86-build DIR]] [--out DIR]
#
# Builds the module and the program of the windows and windows-x86 presets first (--no-build takes
# them as they are built, from build/windows and build/windows-x86 or the folders given) and writes DIR/rq5500-VERSION-windows.zip (DIR: build/package), printing
# its path. The archive holds one folder, rq5500-VERSION, so that it unpacks into a folder of its own.
# Then DIR/rq5500-VERSION-setup.exe (tools/rq5500_installer.nsi), its path printed on the next line.

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

die() { printf 'package: %s\n' "$*" >&2; exit 1; }

build=1 out=$PWD/build/package
# The build folder of each preset, and the package's folder that takes its files.
declare -A BUILD=([windows]=$PWD/build/windows [windows-x86]=$PWD/build/windows-x86)
declare -A FOLDER=([windows]=x64 [windows-x86]=x86)
FILES=(src/module/rq5500.ax apps/rq5500/rq5500.exe)
# Each build's type library, which the module carries too, for the SDK.
TYPE_LIBRARY=include/type_library/rq5500_interfaces.tlb
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build=0; shift ;;
    --out) [ $# -ge 2 ] || die "--out needs a directory"; out=$2; shift 2 ;;
    --x64-build) [ $# -ge 2 ] || die "--x64-build needs a directory"; BUILD[windows]=$2; shift 2 ;;
    --x86-build) [ $# -ge 2 ] || die "--x86-build needs a directory"; BUILD[windows-x86]=$2; shift 2 ;;
    *) die "unknown argument $1 (see the top of tools/package.sh)" ;;
  esac
done

version=$(sed -n 's/^project(rq5500 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || die "no version in CMakeLists.txt"
name=rq5500-$version

for preset in windows windows-x86; do
  if [ "$build" -eq 1 ]; then
    tools/setup.sh >/dev/null
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "${RQ_JOBS:-$(nproc)}" --target rq5500_ax rq5500
  fi
  for file in "${FILES[@]}" "$TYPE_LIBRARY"; do
    [ -f "${BUILD[$preset]}/$file" ] || die "${BUILD[$preset]}/$file is missing (build $preset)"
  done
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "$out/.stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
root=$stage/$name
mkdir -p "$root"
for preset in windows windows-x86; do
  mkdir "$root/${FOLDER[$preset]}"
  for file in "${FILES[@]}"; do cp "${BUILD[$preset]}/$file" "$root/${FOLDER[$preset]}/"; done
done

# The SDK: what applications include, each bitness's type library, the example and the docs.
mkdir -p "$root/include/rq5500" "$root/examples" "$root/docs"
cp include/rq5500/*.h include/rq5500/*.idl "$root/include/rq5500/"
for preset in windows windows-x86; do
  cp "${BUILD[$preset]}/$TYPE_LIBRARY" \
    "$root/include/rq5500/rq5500_interfaces_${FOLDER[$preset]}.tlb"
done
cp examples/*.cpp examples/*.h examples/CMakeLists.txt "$root/examples/"
sed 's/$/\r/' examples/README.txt >"$root/examples/README.txt"
cp docs/* "$root/docs/"

# Windows' own editor wants CRLF line ends.
sed 's/$/\r/' >"$root/INSTALL.txt" <<EOF
RQ5500 camera module $version for Windows

First install the camera's own kernel-mode USB driver, as its maker supplies it: this package
does not contain it, and without it the module finds no camera ("rq5500 stream" then reports
that the camera could not be started).

x64\\rq5500.ax    the camera module for 64-bit programs
x86\\rq5500.ax    the camera module for 32-bit programs
x64\\rq5500.exe   the rq5500 program, 64-bit
x86\\rq5500.exe   the rq5500 program, 32-bit
include\\rq5500   for application developers: the C and C++ headers (rq5500_interfaces.h declares
                 the control interfaces), their interface definition rq5500_interfaces.idl, and
                 its type library for 64-bit and for 32-bit programs (rq5500_interfaces_x64.tlb,
                 rq5500_interfaces_x86.tlb)
examples         a small C++ client with its build files (examples\\README.txt)
docs             api.md, the application developer's guide, and pictures of the property pages
SHA256SUMS       the SHA-256 checksum of each file

A program sees only modules of its own bitness, so on 64-bit Windows register both; then every
capture program, 64-bit or 32-bit, lists the camera "RQ5500". Each module registers its type
library too, where C#, Visual Basic or Python programs find the control interfaces.

Installing with the installer
Run rq5500-$version-setup.exe: it installs these files into C:\\Program Files\\RQ5500 (or the
folder chosen) and registers both modules (on 32-bit Windows the 32-bit one).
"rq5500-$version-setup.exe /S" installs silently; "/D=FOLDER", given last, chooses the folder.

Installing by hand
1. Copy this folder where it is to stay, for example to C:\\Program Files\\RQ5500. The
   registration points at the modules in this folder: do not move them afterwards.
2. Open a command prompt as administrator in that folder.
3. On 64-bit Windows:
     %SystemRoot%\\System32\\regsvr32 x64\\rq5500.ax
     %SystemRoot%\\SysWOW64\\regsvr32 x86\\rq5500.ax
   On 32-bit Windows:
     regsvr32 x86\\rq5500.ax
   Each command reports whether the registration succeeded.

Checking
With the camera plugged in, "x64\\rq5500 stream --frames 30 --out check.bmp" (and the same with
x86\\rq5500) streams frames through the installed module of that bitness, reports what arrived
and keeps the last frame in check.bmp; "rq5500 --help" lists the program's commands.
To check the files first: "certutil -hashfile x64\\rq5500.ax SHA256" shows the checksum that
SHA256SUMS lists.

Settings
The camera's settings (auto exposure, exposure time, gain, measuring rectangles, flips, frame
rate) are kept for each Windows user: in the registry under
HKEY_CURRENT_USER\\Software\\Kelvaro\\RQ5500, and as a copy in the file
%APPDATA%\\Kelvaro\\RQ5500.ini. Removing the module leaves them in place, so that a new
installation starts with them.

Removing
Installed with the installer: remove "RQ5500 camera module" from the installed programs, or run
uninstall.exe in its folder. It unregisters the modules, removes the files it installed and asks
whether to remove your settings too; "uninstall.exe /S" removes silently and keeps the settings,
"uninstall.exe /S /REMOVESETTINGS" removes them as well.
Installed by hand: the same regsvr32 commands with /u before the module's name (for example
%SystemRoot%\\System32\\regsvr32 /u x64\\rq5500.ax); then delete the folder.
The settings of a user, by hand, in that user's command prompt:
  reg delete HKCU\\Software\\Kelvaro\\RQ5500 /f
  del "%APPDATA%\\Kelvaro\\RQ5500.ini"
EOF

sums=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum)
printf '%s\n' "$sums" >"$root/SHA256SUMS"

zip_file=$out/$name-windows.zip
rm -f "$zip_file"
(cd "$stage" && find "$name" | LC_ALL=C sort | zip -q -X "$zip_file" -@)
echo "$zip_file"

# The installer's file lists: each file installed into its folder, and removed again, folders
# deepest first, so that the uninstaller removes exactly what was installed.
lists=$stage/installer
mkdir "$lists"
(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$lists/files"
awk -v root="$root" '{
    folder = $0
    sub(/\/?[^\/]*$/, "", folder)
    if (NR == 1 || folder != previous) {
      previous = folder
      gsub(/\//, "\\", folder)
      print "SetOutPath \"$INSTDIR" (folder == "" ? "" : "\\" folder) "\""
    }
    print "File \"" root "/" $0 "\""
  }' "$lists/files" >"$lists/install_files.nsh"
{
  sed 's|/|\\|g; s|^\(.*\)$|Delete "$INSTDIR\\\1"|' "$lists/files"
  (cd "$root" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) |
    sed 's|/|\\|g; s|^\(.*\)$|RMDir "$INSTDIR\\\1"|'
} >"$lists/uninstall_files.nsh"
setup_file=$out/$name-setup.exe
makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=$version" "-DLISTS=$lists" "-DOUTFILE=$setup_file" \
  tools/rq5500_installer.nsi >&2 || die "makensis failed"
echo "$setup_file"
