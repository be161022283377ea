#!/usr/bin/env bash
# The zip for Windows users, made from the two Windows builds: it unpacks into one folder, its
# checksums hold for every file, it holds the programs, the modules and the SDK, and in a new Wine
# prefix each module registers into its own bitness's registry view, pointing at the file where it
# was unpacked, and unregisters again. In between, the check that INSTALL.txt gives, run with no
# camera (and no camera driver) there, ends at once with the program of each bitness and says why.
#   check_package.sh X64_BUILD_DIR X86_BUILD_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_package.sh X64_BUILD_DIR X86_BUILD_DIR" >&2; exit 2; }
. "$(dirname "$0")/package_checks.sh"
use_new_prefix package

made=$("$root/tools/package.sh" --no-build --x64-build "$1" --x86-build "$2" --out "$tmp")
zip_file=$(head -n1 <<<"$made")
unzip -q "$zip_file" -d "$tmp/unpacked"
folders=$(ls "$tmp/unpacked")
[ "$(printf '%s\n' "$folders" | wc -l)" = 1 ] || { echo "more than one top folder: $folders"; exit 1; }
cd "$tmp/unpacked/$folders"
sha256sum --quiet -c SHA256SUMS
listed=$(sed 's/^[0-9a-f]*  //' SHA256SUMS | LC_ALL=C sort)
present=$(find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort)
[ "$listed" = "$present" ] || { echo "SHA256SUMS does not list exactly the files:"; diff <(echo "$listed") <(echo "$present"); exit 1; }
for file in INSTALL.txt x64/rq5500.ax x64/rq5500.exe x86/rq5500.ax x86/rq5500.exe \
  include/rq5500/rq5500_interfaces.h include/rq5500/rq5500_callbacks.h \
  include/rq5500/rq5500_devices.h include/rq5500/rq5500_interfaces.idl \
  include/rq5500/rq5500_interfaces_x64.tlb include/rq5500/rq5500_interfaces_x86.tlb \
  examples/capture_example.cpp examples/CMakeLists.txt examples/README.txt docs/api.md; do
  [ -f "$file" ] || { echo "the package lacks $file"; exit 1; }
done
grep -q 'kernel-mode USB driver' INSTALL.txt || { echo "INSTALL.txt names no driver to install first"; exit 1; }

for bits in 64 32; do
  folder=x64
  [ "$bits" = 32 ] && folder=x86
  "$run" --prefix "$prefix" regsvr32 /s "$folder/rq5500.ax" ||
    { echo "regsvr32 of $folder/rq5500.ax failed"; exit 1; }
done
for bits in 64 32; do
  folder=x64
  [ "$bits" = 32 ] && folder=x86
  registry_value "$bits" "$filter_key" | grep -qi "$folder\\\\rq5500.ax" ||
    { echo "the $bits-bit view does not name $folder/rq5500.ax:"; registry_value "$bits" "$filter_key"; exit 1; }
done
# Far longer than the program takes, so that only a program that waits for a camera fails here.
check_limit=60
for folder in x64 x86; do
  code=0
  said=$(timeout "$check_limit" "$run" --prefix "$prefix" "$folder/rq5500.exe" stream --frames 30 \
    --out check.bmp 2>&1) || code=$?
  said=$(printf '%s' "$said" | tr -d '\r')
  if [ "$code" -ne 1 ] || [ "$said" != "rq5500: no camera attached" ]; then
    echo "$folder\\rq5500 stream without a camera: exit $code (124: still waiting), said: $said"
    exit 1
  fi
done
for folder in x64 x86; do
  "$run" --prefix "$prefix" regsvr32 /s /u "$folder/rq5500.ax" ||
    { echo "regsvr32 /u of $folder/rq5500.ax failed"; exit 1; }
done
for bits in 64 32; do
  [ -z "$(registry_value "$bits" "$filter_key")" ] || { echo "the $bits-bit view still holds the filter"; exit 1; }
done
echo "package: unpacked, checked and registered side by side"
