#!/usr/bin/env bash
# Runs the module benchmark under Wine: registers the test module (one unpaced simulated camera)
# in the benchmarks' own prefix (BUILD/benchprefix), measures samples per second and CPU per
# sample through Wine's filter graph into the Sample Grabber, and unregisters the module again.
# Needs a built windows preset.
#
#   tools/bench-module.sh [BENCHMARK ARGS...]

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

build=$PWD/build/windows
prefix=$build/benchprefix
module="Z:$(printf '%s' "$build/tests/module/rq5500_sim.ax" | tr / '\\')"
run() { tools/wine-run.sh --prefix "$prefix" "$@"; }
finish() {
  run regsvr32 /u /s "$module" || true
  tools/wine-run.sh --stop --prefix "$prefix" >/dev/null 2>&1 || true
}
trap finish EXIT

run regsvr32 /s "$module"
run "$build/bench/rq_module_bench.exe" "$@"
