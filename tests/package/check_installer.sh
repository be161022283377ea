#!/usr/bin/env bash
# The installer made from the two Windows builds, in a new Wine prefix. A silent install puts every
# file of the package into one folder with its checksum, registers each module with its type
# library in its own bitness's registry view, so that the device enumerators of both bitnesses
# list "RQ5500", and the installed programs report that the production module finds no camera.
# The silent uninstall then leaves no registration and no file, and keeps the user's settings;
# after a second install, the uninstaller told to remove them removes them, and nothing else of
# the maker's key and folder.
#   check_installer.sh X64_BUILD_DIR X86_BUILD_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_installer.sh X64_BUILD_DIR X86_BUILD_DIR" >&2; exit 2; }
. "$(dirname "$0")/package_checks.sh"
declare -A BUILD=([64]=$1 [32]=$2)
declare -A FOLDER=([64]=x64 [32]=x86)
declare -A SYSKIND=([64]=win64 [32]=win32)
use_new_prefix installer

made=$("$root/tools/package.sh" --no-build --x64-build "$1" --x86-build "$2" --out "$tmp")
setup=$(tail -n1 <<<"$made")
installed="$prefix/drive_c/Program Files/RQ5500"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\RQ5500'
settings_key='HKCU\Software\Kelvaro\RQ5500'
settings_file=$prefix/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Kelvaro/RQ5500.ini
failed=0
fail() { echo "$*"; failed=1; }

# The capture devices that the system device enumerator of a bitness lists.
devices() { "$run" --prefix "$prefix" "${BUILD[$1]}/tests/package/rq_list_capture_devices.exe" | tr -d '\r'; }

install() { "$run" --prefix "$prefix" "$setup" /S || { echo "the silent install failed"; exit 1; }; }

# Runs the installed uninstaller, which copies itself away and ends at once; the copy removes the
# folder last. Fails when the folder is still there after a minute.
uninstall() {
  local i
  "$run" --prefix "$prefix" "$installed/uninstall.exe" /S "$@" || { echo "the uninstaller failed"; exit 1; }
  for i in $(seq 600); do
    [ -e "$installed" ] || return 0
    sleep 0.1
  done
  echo "the installation folder is still there after uninstalling:"
  (cd "$installed" && find . | sed 's/^/  /')
  exit 1
}

install
(cd "$installed" && sha256sum --quiet -c SHA256SUMS) || fail "an installed file differs from its checksum"
listed=$( (sed 's/^[0-9a-f]*  //' "$installed/SHA256SUMS"; printf '%s\n' SHA256SUMS uninstall.exe) | LC_ALL=C sort)
present=$(cd "$installed" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$listed" = "$present" ] || { fail "the installed files are not the package's:"; diff <(echo "$listed") <(echo "$present") || true; }
registry_has 32 "$uninstall_key" || fail "the installed programs do not list the module"

for bits in 64 32; do
  module="Program Files\\RQ5500\\${FOLDER[$bits]}\\rq5500.ax"
  registry_value "$bits" "$filter_key" | grep -qiF "$module" ||
    fail "the $bits-bit view does not register $module: $(registry_value "$bits" "$filter_key")"
  registry_value "$bits" "$type_library_key\\1.0\\0\\${SYSKIND[$bits]}" | grep -qiF "$module" ||
    fail "the $bits-bit type library is not registered for $module"
  devices "$bits" | grep -q "^RQ5500 $filter_clsid\$" || fail "the $bits-bit device enumerator lists no RQ5500"
  # The production module opens the camera through its kernel driver, which this prefix lacks.
  answer=$("$run" --prefix "$prefix" "$installed/${FOLDER[$bits]}/rq5500.exe" stream --frames 1 \
    --out 'C:\frame.bmp' 2>&1 | tr -d '\r') && fail "the $bits-bit program streamed without a camera"
  grep -q "^rq5500: no camera attached$" <<<"$answer" ||
    fail "the $bits-bit program did not report the missing camera: $answer"
done
# Streaming stored the user's settings, which the uninstaller must keep unless told otherwise.
registry_has 64 "$settings_key" && [ -f "$settings_file" ] || fail "the programs stored no settings"

uninstall
for bits in 64 32; do
  [ -z "$(registry_value "$bits" "$filter_key")" ] || fail "the $bits-bit view still registers the filter"
  ! registry_has "$bits" "$type_library_key" || fail "the $bits-bit view still holds the type library"
  ! devices "$bits" | grep -q RQ5500 || fail "the $bits-bit device enumerator still lists RQ5500"
done
! registry_has 32 "$uninstall_key" || fail "the installed programs still list the module"
registry_has 64 "$settings_key" && [ -f "$settings_file" ] || fail "the silent uninstall removed the settings"

install
# What else the maker's key and folder hold is not the uninstaller's to remove.
maker_key='HKCU\Software\Kelvaro'
"$run" --prefix "$prefix" reg add "$maker_key" /v Other /d kept /f >/dev/null
other_file=$(dirname "$settings_file")/other.txt
touch "$other_file"
uninstall /REMOVESETTINGS
! registry_has 64 "$settings_key" || fail "the settings' key is still there"
[ ! -e "$settings_file" ] || fail "the settings' file is still there"
registry_has 64 "$maker_key" || fail "the maker's key went, with another value in it"
[ -e "$other_file" ] || fail "the maker's folder went, with another file in it"
exit "$failed"
