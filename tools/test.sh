#!/usr/bin/env bash
# Sets up the machine, checks the sources' formatting, builds every preset and runs all tests: the
# host with AddressSanitizer and UndefinedBehaviorSanitizer, the host with ThreadSanitizer, the
# optimised host build (which also builds the benchmarks), and the Windows build under Wine. Stops
# at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
# Formatting first: a style slip fails at once, before minutes of building.
tools/check-format.sh
# RQ_JOBS limits the parallel jobs, for machines that build several trees at once.
jobs=${RQ_JOBS:-$(nproc)}

wine_prefix=$PWD/build/windows/wineprefix
stop_wine() { tools/wine-run.sh --stop --prefix "$wine_prefix" >/dev/null 2>&1 || true; }
trap stop_wine EXIT

for preset in host host-tsan host-release windows; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
