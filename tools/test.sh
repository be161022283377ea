#!/usr/bin/env bash
# Sets up the machine, checks the sources' formatting, builds every preset and runs all tests: the
# host with AddressSanitizer and UndefinedBehaviorSanitizer, the host with ThreadSanitizer, the
# optimised host build (which also builds the benchmarks), and the Windows builds for x64 and x86
# under Wine. Stops at the first failure, and fails when a test left anything in the user's home or
# config folder.
#
#   tools/test.sh

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
# Formatting first: a style slip fails at once, before minutes of building.
tools/check-format.sh
# RQ_JOBS limits the parallel jobs, for machines that build several trees at once.
jobs=${RQ_JOBS:-$(nproc)}

windows_presets=(windows windows-x86)
# Each Windows preset's common prefix, and the one where the simulated camera driver's tests run.
stop_wine() {
  local preset prefix
  for preset in "${windows_presets[@]}"; do
    for prefix in wineprefix driverprefix; do
      tools/wine-run.sh --stop --prefix "$PWD/build/$preset/$prefix" >/dev/null 2>&1 || true
    done
  done
}
trap stop_wine EXIT

for preset in host host-tsan host-release "${windows_presets[@]}"; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # The test presets give every test this HOME and config folder in place of the user's. Tests
  # keep whatever they store in folders of their own, so it must still be empty afterwards.
  private_home=build/$preset/private-home
  rm -rf "$private_home"
  mkdir -p "$private_home"
  ctest --preset "$preset" -j "$jobs"
  if [ -n "$(ls -A "$private_home")" ]; then
    echo "tests wrote into the user's folders (here $private_home):" >&2
    find "$private_home" -mindepth 1 >&2
    exit 1
  fi
done
