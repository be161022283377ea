#!/usr/bin/env bash
# Runs the imaging benchmarks of both Windows builds under Wine, x64 first, then x86, in the
# benchmarks' own prefix build/windows/benchprefix (they keep their settings there). Needs built
# windows and windows-x86 presets; arguments go to both benchmark programs
# (e.g. --benchmark_filter=Pipeline).
#
#   tools/bench-windows.sh [BENCHMARK ARGS...]

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

prefix=$PWD/build/windows/benchprefix
trap 'tools/wine-run.sh --stop --prefix "$prefix" >/dev/null 2>&1 || true' EXIT
for preset in windows windows-x86; do
  echo "== $preset"
  tools/wine-run.sh --prefix "$prefix" "build/$preset/bench/rq_imaging_bench.exe" "$@"
done
