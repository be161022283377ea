#!/usr/bin/env bash
# Sets up the machine, builds the optimised host program and runs the main job on the simulated
# camera. Extra arguments replace the default job: tools/run.sh raw --frames 5 --out x.pgm
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset host-release >/dev/null
cmake --build --preset host-release --target rq5500

program=build/host-release/apps/rq5500/rq5500
if [ $# -gt 0 ]; then
  exec "$program" "$@"
fi
# The main job: frames from the simulated camera through the capture filter (its acquisition
# thread, the frame ring and its output pin) into a sink in the host's stand-in graph, with auto
# exposure, the last one kept as BMP.
exec "$program" stream --frames 30 --out build/host-release/stream.bmp
