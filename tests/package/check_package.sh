#!/usr/bin/env bash
# The zip for Windows users, made from the two Windows builds: it unpacks into one folder, its
# checksums hold, and in a new Wine prefix each module registers into its own bitness's registry
# view, pointing at the file where it was unpacked, and unregisters again. In between, the check
# that INSTALL.txt gives, run with no camera (and no camera driver) there, ends at once with
# the program of each bitness and says why.
#   check_package.sh X64_BUILD_DIR X86_BUILD_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_package.sh X64_BUILD_DIR X86_BUILD_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
run=$root/tools/wine-run.sh
filter_key='HKLM\Software\Classes\CLSID\{437065CD-EFE1-488D-AD33-D3196C44431D}\InprocServer32'

tmp=$(mktemp -d /tmp/rq5500-package.XXXXXX)
prefix=$tmp/prefix
trap '"$run" --stop --prefix "$prefix" >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT

zip_file=$("$root/tools/package.sh" --no-build --x64-build "$1" --x86-build "$2" --out "$tmp")
unzip -q "$zip_file" -d "$tmp/unpacked"
folders=$(ls "$tmp/unpacked")
[ "$(printf '%s\n' "$folders" | wc -l)" = 1 ] || { echo "more than one top folder: $folders"; exit 1; }
cd "$tmp/unpacked/$folders"
sha256sum --quiet -c SHA256SUMS
for file in INSTALL.txt x64/rq5500.ax x64/rq5500.exe x86/rq5500.ax x86/rq5500.exe; do
  grep -q " $file\$" SHA256SUMS || { echo "SHA256SUMS does not list $file"; exit 1; }
done

# The module's path as the registry holds it in the view of each bitness; nothing when it is not
# registered there (reg reports that on stdout).
registered() {
  local answer
  answer=$("$run" --prefix "$prefix" reg query "$filter_key" /ve "/reg:$1" 2>/dev/null) || return 0
  printf '%s\n' "$answer" | tr -d '\r'
}
for bits in 64 32; do
  folder=x64
  [ "$bits" = 32 ] && folder=x86
  "$run" --prefix "$prefix" regsvr32 /s "$folder/rq5500.ax" ||
    { echo "regsvr32 of $folder/rq5500.ax failed"; exit 1; }
done
for bits in 64 32; do
  folder=x64
  [ "$bits" = 32 ] && folder=x86
  registered "$bits" | grep -qi "$folder\\\\rq5500.ax" ||
    { echo "the $bits-bit view does not name $folder/rq5500.ax:"; registered "$bits"; exit 1; }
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
  [ -z "$(registered "$bits")" ] || { echo "the $bits-bit view still holds the filter"; exit 1; }
done
echo "package: unpacked, checked and registered side by side"
