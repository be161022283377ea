#!/usr/bin/env bash
# Every script in tools/ answers --help with what it does, and does nothing else: with the build
# tools, Wine, the package manager and the X server replaced by stand-ins that note each call,
# "SCRIPT --help" succeeds, prints its text and calls none of them.
#   check_script_help.sh TOOLS_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_script_help.sh TOOLS_DIR" >&2; exit 2; }
tools=$(cd "$1" && pwd)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/rq5500-script-help.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
calls=$tmp/calls.log
: >"$calls"
for command in cmake ctest ninja make wine wine64 wineserver Xvfb apt-get sudo dpkg \
  clang-format git xwd convert zip unzip x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$command" "$calls" >"$tmp/bin/$command"
  chmod +x "$tmp/bin/$command"
done

failed=0
count=0
for script in "$tools"/*.sh; do
  count=$((count + 1))
  name=${script##*/}
  : >"$calls"
  code=0
  (cd "$tmp" && PATH=$tmp/bin:$PATH "$script" --help) >"$tmp/help.txt" 2>&1 </dev/null || code=$?
  if [ "$code" -ne 0 ]; then
    echo "$name --help: exit $code"
    cat "$tmp/help.txt"
    failed=1
  elif [ "$(wc -l <"$tmp/help.txt")" -lt 2 ]; then
    echo "$name --help: no help text"
    failed=1
  fi
  if [ -s "$calls" ]; then
    echo "$name --help started its job:"
    sed 's/^/  /' "$calls"
    failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "no scripts in $tools"; exit 1; }
[ "$failed" -eq 0 ] && echo "$count scripts answer --help"
exit "$failed"
