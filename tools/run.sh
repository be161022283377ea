#!/usr/bin/env bash
# Sets up the machine, builds the optimised host program and runs the main job on the simulated
# camera: frames through the capture filter into a sink in the host's stand-in graph, the last one
# kept as build/host-release/stream.bmp. Extra arguments replace the default job and go to the
# program, which runs in the caller's folder, so that relative paths mean what they mean there.
#
#   tools/run.sh [COMMAND [OPTIONS]]     e.g. tools/run.sh raw --frames 5 --out x.pgm

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

(
  cd "$root"
  tools/setup.sh
  cmake --preset host-release >/dev/null
  cmake --build --preset host-release --target rq5500
)

program=$root/build/host-release/apps/rq5500/rq5500
if [ $# -gt 0 ]; then
  exec "$program" "$@"
fi
# The main job: frames from the simulated camera through the capture filter (its acquisition
# thread, the frame ring and its output pin) into a sink in the host's stand-in graph, with auto
# exposure, the last one kept as BMP.
exec "$program" stream --frames 30 --out "$root/build/host-release/stream.bmp"
