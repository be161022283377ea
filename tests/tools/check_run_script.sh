#!/usr/bin/env bash
# tools/run.sh runs the program in the caller's folder, so that relative paths given to it mean
# what they mean there: checked on a copy of the script in a stand-in tree, whose set-up, build
# and program only note where they ran and with what.
#   check_run_script.sh TOOLS_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_run_script.sh TOOLS_DIR" >&2; exit 2; }
tools=$(cd "$1" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/rq5500-run-script.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/tree
mkdir -p "$tree/tools/lib" "$tree/build/host-release/apps/rq5500" "$tmp/bin" "$tmp/caller"
cp "$tools/run.sh" "$tree/tools/"
cp "$tools/lib/script_help.sh" "$tree/tools/lib/"
printf '#!/bin/sh\nexit 0\n' >"$tree/tools/setup.sh"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
printf '#!/bin/sh\necho "in $(pwd): $*"\n' >"$tree/build/host-release/apps/rq5500/rq5500"
chmod +x "$tree/tools/setup.sh" "$tmp/bin/cmake" "$tree/build/host-release/apps/rq5500/rq5500"

said=$(cd "$tmp/caller" && PATH=$tmp/bin:$PATH "$tree/tools/run.sh" raw --out shot.pgm)
expected="in $tmp/caller: raw --out shot.pgm"
[ "$said" = "$expected" ] || { echo "expected '$expected', the program said '$said'"; exit 1; }
echo "tools/run.sh runs the program in the caller's folder"
