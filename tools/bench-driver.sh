#!/usr/bin/env bash
# Runs the Windows frame-read benchmark under Wine, in process and through the real driver path
# against the simulated kernel driver, and reports the CPU per frame that Wine's server and the
# driver host processes spend on the driver path besides the benchmark's own. Needs a built
# windows preset; the benchmark reads a fixed 2000 frames through the driver.
#
#   tools/bench-driver.sh

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

build=$PWD/build/windows
prefix=$build/driverprefix
frames=2000
run() { tools/wine-run.sh --prefix "$prefix" "$@"; }

run "$build/simdriver/client/rq5500sim_service.exe" load
# The prefix's Wine server and its driver host processes, found by their prefix.
pids=$(cat "$prefix.run/wineserver.pid")
for pid in $(pgrep -f winedevice.exe || true); do
  if tr "\\0" "\\n" 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$prefix"; then
    pids="$pids $pid"
  fi
done
# Their user and system time together, in clock ticks.
ticks() {
  local total=0 pid fields
  for pid in $pids; do
    fields=$(cut -d' ' -f14,15 "/proc/$pid/stat")
    total=$((total + ${fields% *} + ${fields#* }))
  done
  echo "$total"
}

run "$build/bench/rq_link_bench.exe" --benchmark_filter='BM_ReadFrame/'
before=$(ticks)
run "$build/bench/rq_link_bench.exe" --benchmark_filter=ThroughDriver
after=$(ticks)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v n=$frames \
  'BEGIN { printf "Wine server and driver host: %.2f ms CPU per frame\n", 1000 * t / hz / n }'
