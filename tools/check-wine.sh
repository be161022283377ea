#!/usr/bin/env bash
# Smoke test of the Windows toolchains: cross-builds a small program for x64 and x86 against the
# cross-built libbz2/pugixml from tools/setup.sh and runs it through
# tools/wine-run.sh (exit codes, pipes, parallel first boot, stale state, stop, both
# bitnesses in one prefix, a module of each bitness registered side by side).
# Prints the per-run wine start-up time once the prefix is up.
#
#   tools/check-wine.sh

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
run=$root/tools/wine-run.sh
cache=${RQ5500_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rq5500}
CXX=x86_64-w64-mingw32-g++-posix
CXX32=i686-w64-mingw32-g++-posix

"$root/tools/setup.sh" >/dev/null

tmp=$(mktemp -d "${TMPDIR:-/tmp}/rq5500-check-wine.XXXXXX")
prefix=$tmp/prefix
cleanup() { "$run" --stop --prefix "$prefix" || true; rm -rf "$tmp"; }
trap cleanup EXIT

failures=0
fail() { printf 'FAIL: %s\n' "$*"; failures=$((failures + 1)); }
pass() { printf 'ok: %s\n' "$*"; }

# A real bzip2 stream from the host tool, so the cross-built decoder is checked
# against an independent encoder.
payload="frame 0001 exposure=1200us gain=3"
bz=$(printf '%s' "$payload" | bzip2 -9 | od -An -v -tx1 | tr -s ' \n' ' ' |
  sed -e 's/^ //' -e 's/ $//' -e 's/\([0-9a-f][0-9a-f]\)/0x\1,/g')

cat >"$tmp/hello.cpp" <<EOF
#include <bzlib.h> // includes <windows.h> on _WIN32
#include <pugixml.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

static const unsigned char kCompressed[] = {$bz};
static const char kPayload[] = "$payload";

static int check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "hello: %s failed\n", what);
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--exit") == 0) return std::atoi(argv[2]);
  int bad = 0;

  char out[256];
  unsigned int outLen = sizeof out;
  int rc = BZ2_bzBuffToBuffDecompress(out, &outLen, (char*)kCompressed,
                                      sizeof kCompressed, 0, 0);
  bad += check(rc == BZ_OK && outLen == std::strlen(kPayload) &&
                   std::memcmp(out, kPayload, outLen) == 0,
               "bzip2 decompress");

  pugi::xml_document doc;
  bad += check(bool(doc.load_string("<cam><mode w=\"640\" h=\"480\"/></cam>")), "xml parse");
  bad += check(doc.child("cam").child("mode").attribute("h").as_int() == 480, "xml attribute");
  // Default build: char interface plus the wchar_t helpers (wide paths, UTF-16 buffers).
  const std::wstring wide = L"<a b=\"\u00e9\"/>";
  pugi::xml_document wdoc;
  bad += check(bool(wdoc.load_buffer(wide.data(), wide.size() * sizeof(wchar_t), pugi::parse_default,
                                     pugi::encoding_wchar)) &&
                   pugi::as_wide(wdoc.child("a").attribute("b").value()) == L"\u00e9",
               "xml wchar_t");

  std::atomic<long> sum{0};
  std::vector<std::thread> threads;
  for (int t = 1; t <= 4; ++t) threads.emplace_back([&sum, t] { sum += t; });
  for (auto& th : threads) th.join();
  bad += check(sum == 10, "threads");
  bad += check(GetTickCount64() > 0, "GetTickCount64");

  if (argc == 2 && std::strcmp(argv[1], "--window") == 0) {
    // Needs winex11 talking to our Xvfb (1280 wide), not the null driver.
    HWND w = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr, nullptr, nullptr);
    bad += check(w != nullptr, "CreateWindowEx");
    bad += check(GetSystemMetrics(SM_CXSCREEN) == 1280, "screen width from Xvfb");
    if (w) DestroyWindow(w);
  }
  std::printf("hello %s\n", bad ? "FAILED" : "ok");
  return bad ? 1 : 0;
}
EOF

"$CXX" -std=c++17 -O2 -Wall -static -static-libgcc -static-libstdc++ \
  -I"$cache/mingw64/include" "$tmp/hello.cpp" -L"$cache/mingw64/lib" -lpugixml -lbz2 \
  -o "$tmp/hello.exe"
"$CXX32" -std=c++17 -O2 -Wall -msse2 -mfpmath=sse -static -static-libgcc -static-libstdc++ \
  -I"$cache/mingw32/include" "$tmp/hello.cpp" -L"$cache/mingw32/lib" -lpugixml -lbz2 \
  -o "$tmp/hello32.exe"

# A module that registers a class under one fixed id, with a value telling its bitness, and a
# client that reads the value its own registry view shows.
cat >"$tmp/module.cpp" <<'MODULE'
#include <windows.h>
#define KEY L"CLSID\\{6B1D0F2E-5C1A-4E57-9D3B-3C0E7A4F2A10}"
extern "C" __declspec(dllexport) HRESULT WINAPI DllRegisterServer() {
  HKEY key;
  const DWORD bits = sizeof(void*) * 8;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr))
    return E_FAIL;
  RegSetValueExW(key, L"Bits", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bits), sizeof bits);
  RegCloseKey(key);
  return S_OK;
}
MODULE
cat >"$tmp/client.cpp" <<'CLIENT'
#include <windows.h>
#include <cstdio>
#define KEY L"CLSID\\{6B1D0F2E-5C1A-4E57-9D3B-3C0E7A4F2A10}"
int main() {
  DWORD bits = 0, size = sizeof bits;
  RegGetValueW(HKEY_CLASSES_ROOT, KEY, L"Bits", RRF_RT_REG_DWORD, nullptr, &bits, &size);
  std::printf("%u-bit client sees the %u-bit module\n", unsigned(sizeof(void*) * 8), unsigned(bits));
}
CLIENT
for bits in 64 32; do
  cxx=$CXX
  [ "$bits" = 32 ] && cxx=$CXX32
  "$cxx" -O2 -Wall -shared -static -Wl,--kill-at "$tmp/module.cpp" -o "$tmp/module$bits.dll"
  "$cxx" -O2 -Wall -static "$tmp/client.cpp" -o "$tmp/client$bits.exe"
done

now_ms() { date +%s%3N; }

# First boot from several runs at once, all writing into one pipe that also
# sits on an extra fd: one boot, all succeed, and the pipe reaches EOF as soon
# as the runs end (a daemon holding it would hang ctest and CI).
t0=$(now_ms)
{
  for i in 1 2 3 4; do
    { timeout 120 "$run" --prefix "$prefix" "$tmp/hello.exe"; echo $? >"$tmp/rc$i"; } &
  done
  wait
  now_ms >"$tmp/exited"
} 7>&1 2>&1 | timeout 30 cat >"$tmp/par.out" || true
eof_ms=$(now_ms)
rcs=$(cat "$tmp"/rc[1-4] | tr -d '\n')
[ "$rcs" = "0000" ] && [ "$(grep -c '^hello ok' "$tmp/par.out")" = 4 ] &&
  pass "4 parallel first runs ($(($(cat "$tmp/exited") - t0)) ms incl. boot)" ||
  { fail "parallel first runs: rc $rcs"; cat "$tmp/par.out"; }
lag=$((eof_ms - $(cat "$tmp/exited")))
[ "$lag" -lt 2000 ] && pass "pipe EOF ${lag} ms after the first runs ended" ||
  fail "pipe held open ${lag} ms after the runs ended"
n=$(grep -c . "$prefix.run/booted" 2>/dev/null || echo 0)
[ "$n" = 1 ] && pass "booted once" || fail "boot stamp: $n"

out=$("$run" --prefix "$prefix" "$tmp/hello.exe" 2>&1) || fail "hello exit code $?"
[ "$out" = $'hello ok\r' ] && pass "stdout passes through (CRLF from the text-mode CRT)" ||
  fail "unexpected output: $(printf '%q' "$out")"

rc=0; "$run" --prefix "$prefix" "$tmp/hello.exe" --exit 3 || rc=$?
[ "$rc" = 3 ] && pass "exit code 3 propagated" || fail "exit code $rc, expected 3"

# A test run that fails before writing a byte is started once more and noted; its code stays.
rc=0; "$run" --retry-silent-failure --prefix "$prefix" "$tmp/hello.exe" --exit 3 2>"$tmp/retry.err" || rc=$?
[ "$rc" = 3 ] && [ "$(grep -c 'starting it once more' "$tmp/retry.err")" = 1 ] &&
  [ "$(grep -c 'exit code 3 without output' "$prefix.run/silent-failures.log")" = 1 ] &&
  pass "a silent failure is run twice and fails" || fail "silent failure retry: rc $rc"
out=$("$run" --retry-silent-failure --prefix "$prefix" "$tmp/hello.exe" 2>&1) || fail "copied run"
[ "$out" = $'hello ok\r' ] && pass "output of a retrying run passes through" ||
  fail "retrying run output: $(printf '%q' "$out")"

# A run that needs the desktop (explorer) must not leave the pipe open either.
# Plain wine without this wrapper holds it about 2.5 s after the program ends.
t0=$(now_ms)
out=$(timeout 30 "$run" --prefix "$prefix" "$tmp/hello.exe" --window 2>&1 | cat) ||
  fail "window run"
dt=$(($(now_ms) - t0))
[ "$out" = $'hello ok\r' ] && pass "window on Xvfb" || fail "window run output: $(printf '%q' "$out")"
[ "$dt" -lt 2000 ] && pass "pipe closed ${dt} ms after start of the window run" ||
  fail "window run pipe open for ${dt} ms"

out=$("$run" --prefix "$prefix" "$tmp/hello32.exe" 2>&1) || fail "32-bit hello exit code $?"
[ "$out" = $'hello ok\r' ] && pass "32-bit program in the same prefix (WoW64)" ||
  fail "32-bit output: $(printf '%q' "$out")"
rc=0; "$run" --prefix "$prefix" "$tmp/hello32.exe" --exit 4 || rc=$?
[ "$rc" = 4 ] && pass "32-bit exit code 4 propagated" || fail "32-bit exit code $rc, expected 4"

# The one regsvr32 takes modules of both bitnesses, each into its own registry view.
"$run" --prefix "$prefix" regsvr32 /s "$tmp/module64.dll" || fail "regsvr32 of the 64-bit module"
"$run" --prefix "$prefix" regsvr32 /s "$tmp/module32.dll" || fail "regsvr32 of the 32-bit module"
seen=$(for bits in 64 32; do "$run" --prefix "$prefix" "$tmp/client$bits.exe"; done 2>&1 | tr -d '\r')
[ "$seen" = $'64-bit client sees the 64-bit module\n32-bit client sees the 32-bit module' ] &&
  pass "modules of both bitnesses registered side by side" ||
  fail "registration views: $(printf '%q' "$seen")"

t0=$(now_ms)
for i in $(seq 10); do "$run" --prefix "$prefix" "$tmp/hello.exe" >/dev/null; done
pass "start-up: $((($(now_ms) - t0) / 10)) ms per run (mean of 10)"

# Stale state: a dead Xvfb and a pid file naming an unrelated process.
xpid=$(cat "$prefix.run/xvfb.pid")
kill "$xpid"
sleep 0.5
echo $$ >"$prefix.run/xvfb.pid"
"$run" --prefix "$prefix" "$tmp/hello.exe" --window >/dev/null 2>&1 &&
  [ "$(cat "$prefix.run/xvfb.pid")" != $$ ] && pass "stale Xvfb replaced" ||
  fail "run after stale Xvfb"

"$run" --stop --prefix "$prefix"
ws=$(cat "$prefix.run/wineserver.pid" 2>/dev/null || true)
[ -z "$ws" ] && [ ! -e "$prefix.run/xvfb.pid" ] && pass "--stop" || fail "--stop left pid files"
left=$(grep -l "$prefix" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 |
  while read -r p; do st=$(cut -d' ' -f3 /proc/"$p"/stat 2>/dev/null) && [ "$st" != Z ] && echo "$p"; done || true)
[ -z "$left" ] && pass "no processes of the prefix left" || fail "processes left: $left"

printf '%s\n' "$([ "$failures" -eq 0 ] && echo "check-wine: all checks passed" || echo "check-wine: $failures failed")"
[ "$failures" -eq 0 ]
