# What the package checks share (sourced by them): a new Wine prefix in a temporary folder of
# its own, removed with its wineserver on exit, and the registry as each bitness sees it.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run=$root/tools/wine-run.sh
filter_clsid='{437065CD-EFE1-488D-AD33-D3196C44431D}'
filter_key="HKLM\\Software\\Classes\\CLSID\\$filter_clsid\\InprocServer32"
type_library_key='HKLM\Software\Classes\TypeLib\{E691A4AB-C4BD-4B4B-A72C-7E6DFE0C6E8B}'
# Each bitness's own regsvr32, as an installer on 64-bit Windows calls it.
declare -A REGSVR32=([64]='C:\windows\system32\regsvr32.exe' [32]='C:\windows\syswow64\regsvr32.exe')

# use_new_prefix NAME: sets tmp (a new folder) and prefix (a prefix in it, not yet booted).
use_new_prefix() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/rq5500-$1.XXXXXX")
  prefix=$tmp/prefix
  trap '"$run" --prefix "$prefix" --stop >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
}

# registry_value BITS KEY: the default value of KEY in the BITS-bit registry view; nothing when it
# is not there (reg reports that on stdout).
registry_value() {
  local answer
  answer=$("$run" --prefix "$prefix" reg query "$2" /ve "/reg:$1" 2>/dev/null) || return 0
  printf '%s\n' "$answer" | tr -d '\r'
}

# registry_has BITS KEY: whether KEY is in the BITS-bit view.
registry_has() {
  "$run" --prefix "$prefix" reg query "$2" "/reg:$1" >/dev/null 2>&1
}

# register_test_modules X64_BUILD_DIR X86_BUILD_DIR: each build's test module with the regsvr32
# of its bitness.
register_test_modules() {
  local bits
  declare -A build=([64]=$1 [32]=$2)
  for bits in 64 32; do
    "$run" --prefix "$prefix" "${REGSVR32[$bits]}" /s "${build[$bits]}/tests/module/rq5500_sim.ax" ||
      { echo "regsvr32 of the $bits-bit test module failed"; return 1; }
  done
}
