#!/usr/bin/env bash
# Fails, naming the files, when a tracked C or C++ source differs from what clang-format makes of
# it with the repository's .clang-format. `clang-format -i FILE` fixes a file.
#
#   tools/check-format.sh

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
[ ${#sources[@]} -gt 0 ] || exit 0
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "check-format: unformatted sources above; run clang-format -i on them" >&2
  exit 1
fi
