#!/usr/bin/env bash
# The example client, built from the unpacked zip alone: for 64 bits with the one-line command of
# its README, for 32 bits with its CMake file. Each program then runs in a new Wine prefix against
# the test module of its bitness (both registered side by side): it must list the capture device,
# set exposure and gain, grab frames through the Sample Grabber, read a histogram through the
# callback and put the settings back, as its README shows.
#   check_example.sh X64_BUILD_DIR X86_BUILD_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_example.sh X64_BUILD_DIR X86_BUILD_DIR" >&2; exit 2; }
. "$(dirname "$0")/package_checks.sh"
use_new_prefix example

made=$("$root/tools/package.sh" --no-build --x64-build "$1" --x86-build "$2" --out "$tmp")
unzip -q "$(head -n1 <<<"$made")" -d "$tmp/unpacked"
examples=$(echo "$tmp"/unpacked/*/examples)

one_line=$(tr -d '\r' <"$examples/README.txt" | grep '^x86_64-w64-mingw32-g++ ')
(cd "$examples" && eval "$one_line") || { echo "the README's command failed: $one_line"; exit 1; }
declare -A PROGRAM=([64]=$examples/rq5500_example.exe [32]=$tmp/build32/rq5500_example.exe)
cmake -S "$examples" -B "$tmp/build32" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER=i686-w64-mingw32-g++ >/dev/null ||
  { echo "the example's CMake file did not configure"; exit 1; }
cmake --build "$tmp/build32" >/dev/null || { echo "the example's CMake build failed"; exit 1; }

register_test_modules "$1" "$2" || exit 1
# What the README shows, but for the picture's own numbers.
expected='Video capture devices:
  RQ5500
Exposure time 20000 us of 127..60000000, gain 200 of 100..500, auto exposure off
Connected: 1360 x 1024, 24 bits per pixel
Grabbed 10 frames of 4177920 bytes
Histogram of the next frame: mean grey level N, levels N to N, fractions adding up to 1.000
While streaming: exposure time 20000 us, gain 200
Settings put back: auto exposure on, exposure time 110000 us, gain 100
Done'
failed=0
for bits in 64 32; do
  output=$("$run" --prefix "$prefix" "${PROGRAM[$bits]}" 2>&1 | tr -d '\r') ||
    { echo "the $bits-bit example failed:"; echo "$output"; failed=1; continue; }
  shown=$(sed -E 's/(mean grey level )[0-9.]+, levels [0-9]+ to [0-9]+/\1N, levels N to N/' <<<"$output")
  [ "$shown" = "$expected" ] || { echo "the $bits-bit example printed:"; echo "$output"; failed=1; }
  # The test camera's picture is not flat: its mean lies between its darkest and brightest level.
  read -r mean darkest brightest < <(sed -nE \
    's/.*mean grey level ([0-9.]+), levels ([0-9]+) to ([0-9]+),.*/\1 \2 \3/p' <<<"$output")
  awk -v m="${mean:-0}" -v d="${darkest:-0}" -v b="${brightest:-0}" 'BEGIN { exit !(d < m && m < b) }' ||
    { echo "the $bits-bit histogram is flat or inconsistent: $mean, $darkest to $brightest"; failed=1; }
done
exit "$failed"
