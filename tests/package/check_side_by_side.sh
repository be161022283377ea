#!/usr/bin/env bash
# Both bitnesses in one WoW64 prefix: the test modules of the x64 and the x86 build registered
# side by side, and the rq5500 program of each bitness finds the capture device "RQ5500" through
# the system device enumerator and streams frames from the module of its own bitness.
#   check_side_by_side.sh X64_BUILD_DIR X86_BUILD_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_side_by_side.sh X64_BUILD_DIR X86_BUILD_DIR" >&2; exit 2; }
. "$(dirname "$0")/package_checks.sh"
declare -A BUILD=([64]=$1 [32]=$2)
frames=3
use_new_prefix bitnesses

register_test_modules "$1" "$2" || exit 1
# The two programs at once: each process loads its own module with its own simulated camera.
for bits in 64 32; do
  "$run" --prefix "$prefix" "${BUILD[$bits]}/apps/rq5500/rq5500.exe" stream --frames "$frames" \
    --out "$tmp/frame$bits.bmp" >"$tmp/stream$bits.txt" 2>&1 &
done
failed=0
wait -n || failed=1
wait -n || failed=1
for bits in 64 32; do
  tr -d '\r' <"$tmp/stream$bits.txt" | sed "s/^/$bits-bit: /"
  grep -q "^$frames frames through the capture device \"RQ5500\"" "$tmp/stream$bits.txt" ||
    { echo "the $bits-bit program did not stream from RQ5500"; failed=1; }
  # The last frame as a picture: at least its 1360 x 1024 x 3 bytes of pixels.
  [ "$(stat -c %s "$tmp/frame$bits.bmp" 2>/dev/null || echo 0)" -ge 4177920 ] ||
    { echo "the $bits-bit program wrote no whole frame"; failed=1; }
done
exit "$failed"
