#!/usr/bin/env bash
# Runs a Windows test program under wine; used as CMAKE_CROSSCOMPILING_EMULATOR.
#
#   wine-run.sh --prefix DIR PROGRAM.exe [ARGS...]   run PROGRAM, exit with its code
#   wine-run.sh --stop --prefix DIR                  end the prefix's wineserver and Xvfb
#
# --retry-silent-failure (for test runs): a run that fails before it wrote a single byte is
# started once more. Very rarely, with many Wine processes starting at once, a process ends
# with a failure code before the program's main runs; our test programs write at once (their
# output is unbuffered), so a run without a byte of output never reached them. Each retry is
# noted on stderr and in DIR.run/silent-failures.log; a second silent failure fails the run.
#
# Prefixes are 64-bit with a 32-bit half (WoW64, from Debian's wine32): programs of both bitnesses
# run in one prefix, and "regsvr32 /s MODULE" registers a module of either bitness, each in its own
# registry view, so the two builds of a COM server can be registered side by side.
#
# Each prefix gets one session shared by all runs (also parallel ctest -j ones):
# an Xvfb display (only when DISPLAY is unset), a persistent wineserver, and the
# wine system processes started by the session's first (no-op) process. All of them run in their own
# session with stdio on log files, so none keeps the caller's pipes open; CI
# and ctest wait for EOF on those pipes. State and logs live in DIR.run/.

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail

die() { printf 'wine-run: %s\n' "$*" >&2; exit 125; }

prefix="" stop=0 retry_silent=0
while [ $# -gt 0 ]; do
  case $1 in
    --prefix) [ $# -ge 2 ] || die "--prefix needs a directory"; prefix=$2; shift 2 ;;
    --prefix=*) prefix=${1#--prefix=}; shift ;;
    --stop) stop=1; shift ;;
    --retry-silent-failure) retry_silent=1; shift ;;
    --) shift; break ;;
    -*) die "unknown option $1" ;;
    *) break ;;
  esac
done
[ -n "$prefix" ] || die "usage: wine-run.sh --prefix DIR PROGRAM [ARGS...] | --stop --prefix DIR"
[ "$stop" -eq 1 ] || [ $# -gt 0 ] || die "no program given"
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac

state=$prefix.run
mkdir -p "$state"

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No mono/gecko install prompts, no menu entries written into $HOME.
# A crash ends the process at once instead of starting the debugger, which would wait forever.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

# Always the 64-bit loader: it starts 64-bit programs in any prefix and 32-bit ones through the
# 32-bit loader beside it. Debian's "wine" takes the 32-bit loader whenever wine32 is installed,
# and that one cannot start anything in a prefix made before wine32 was there.
if command -v wine64 >/dev/null 2>&1; then
  WINE=$(command -v wine64)
elif [ -x /usr/lib/wine/wine64 ]; then
  WINE=/usr/lib/wine/wine64
else
  WINE=$(command -v wine) || die "wine is not installed (run tools/setup.sh)"
fi
# Where the 64-bit loader looks for its 32-bit partner.
WINE32=${WINE%64}

# The machine field of a PE file's header: 014c for x86, 8664 for x64; nothing for other files.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$header" ] && od -An -tx2 -j$((header + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# True if the pid in file $1 is a live (not zombie) process whose command line
# contains $2; guards against pid reuse after a reboot or a crash.
alive() {
  local pid st
  pid=$(cat "$1" 2>/dev/null) || return 1
  case $pid in '' | *[!0-9]*) return 1 ;; esac
  st=$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) || return 1
  case $st in Z | X | x) return 1 ;; esac
  tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q -- "$2"
}

# Daemons and the boot process run in a new session with every fd above 2 closed: the
# caller may hold pipe ends (and our lock fd 9) that they must not keep alive.
# shellcheck disable=SC2016
CLOSE_FDS_AND_EXEC='
  for fd in /proc/self/fd/*; do
    fd=${fd##*/}; [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done 2>/dev/null
  exec "$@"'

# start_daemon PIDFILE LOG CMD...: starts CMD in the background, stdio on LOG.
# setsid is started directly (no subshell) so no copy of this script lingers.
start_daemon() {
  local pidfile=$1 logfile=$2 i
  shift 2
  rm -f "$pidfile"
  # shellcheck disable=SC2016
  setsid bash -c "$CLOSE_FDS_AND_EXEC" wine-run \
    sh -c 'echo $$ >"$0.tmp" && mv "$0.tmp" "$0" && exec "$@"' "$pidfile" "$@" \
    </dev/null >>"$logfile" 2>&1 &
  for i in $(seq 100); do [ -s "$pidfile" ] && return 0; sleep 0.05; done
  die "could not start $1"
}

stop_pid() { # PIDFILE PATTERN
  local pid i
  alive "$1" "$2" || { rm -f "$1"; return 0; }
  pid=$(cat "$1")
  kill "$pid" 2>/dev/null || true
  for i in $(seq 50); do alive "$1" "$2" || break; sleep 0.1; done
  alive "$1" "$2" && kill -9 "$pid" 2>/dev/null
  rm -f "$1"
}

stop_wineserver() {
  local i
  if alive "$state/wineserver.pid" wineserver; then
    wineserver -k >/dev/null 2>&1 || true
    for i in $(seq 50); do alive "$state/wineserver.pid" wineserver || break; sleep 0.1; done
  fi
  stop_pid "$state/wineserver.pid" wineserver
}

start_xvfb() {
  local i n
  rm -f "$state/xvfb.display"
  # -displayfd lets Xvfb pick a display whose /tmp/.X<n>-lock it could take
  # itself, so parallel wrappers for other prefixes never collide; the number
  # is written only once the server accepts connections.
  start_daemon "$state/xvfb.pid" "$state/xvfb.log" \
    sh -c 'exec Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$0"' \
    "$state/xvfb.display"
  for i in $(seq 200); do
    n=$(cat "$state/xvfb.display" 2>/dev/null || true)
    case $n in '' | *[!0-9]*) ;; *) return 0 ;; esac
    alive "$state/xvfb.pid" Xvfb || break
    sleep 0.05
  done
  cat "$state/xvfb.log" >&2
  die "Xvfb did not start (log: $state/xvfb.log)"
}

# Brings up the prefix's session; called with the lock held.
ensure_session() {
  if [ -z "${DISPLAY:-}" ]; then
    if ! alive "$state/xvfb.pid" Xvfb; then
      # Wine processes of a session tied to a vanished display are useless.
      stop_wineserver
      start_xvfb
    fi
    DISPLAY=:$(cat "$state/xvfb.display")
    export DISPLAY
  fi
  alive "$state/wineserver.pid" wineserver && return 0

  mkdir -p "$prefix"
  # A server not started by us (e.g. a manual wine run) would let the first
  # test start the system processes with the test's pipes; replace it.
  wineserver -k >/dev/null 2>&1 || true
  start_daemon "$state/wineserver.pid" "$state/wineserver.log" wineserver -f -p
  # Until its socket exists, a wine client would start a server of its own.
  local i pid
  pid=$(cat "$state/wineserver.pid")
  for i in $(seq 100); do
    [ -S "/proc/$pid/cwd/socket" ] && break
    alive "$state/wineserver.pid" wineserver || die "wineserver exited (log: $state/wineserver.log)"
    sleep 0.05
  done
  # A prefix made before wine32 was installed has no 32-bit half; a boot that finds the prefix
  # out of date adds it.
  if [ "$WINE32" != "$WINE" ] && [ -x "$WINE32" ] && [ -d "$prefix/drive_c/windows" ] &&
    [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    rm -f "$prefix/.update-timestamp"
  fi
  # The first Wine process of a session creates or updates the prefix and starts the system
  # processes (the service manager, device drivers); a no-op one does that with log stdio before
  # any test process runs. wineboot -i would itself be a second boot, with a second service
  # manager, after which service commands fail about half the time.
  if ! setsid -w bash -c "$CLOSE_FDS_AND_EXEC" wine-run "$WINE" cmd /c exit 0 \
    </dev/null >>"$state/boot.log" 2>&1; then
    stop_wineserver
    die "the prefix did not boot (log: $state/boot.log)"
  fi
  if [ ! -f "$state/booted" ]; then
    # Top-level windows that Wine hands to a window manager wait for one, and our displays have
    # none: every dialog and property frame would cost seconds. Wine places them itself instead.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
      </dev/null >>"$state/boot.log" 2>&1 || die "could not set up the prefix (log: $state/boot.log)"
    date >"$state/booted"
  fi
}

exec 9>"$state/lock"
flock -w 600 9 || die "timeout waiting for the lock $state/lock"

if [ "$stop" -eq 1 ]; then
  stop_wineserver
  stop_pid "$state/xvfb.pid" Xvfb
  rm -f "$state/xvfb.display"
  exit 0
fi

if [ -f "$1" ] && [ "$(pe_machine "$1")" = 014c ] && { [ "$WINE32" = "$WINE" ] || [ ! -x "$WINE32" ]; }; then
  die "$1 is a 32-bit program and the 32-bit Wine loader is missing (wine32: run tools/setup.sh)"
fi
ensure_session
exec 9>&-
[ "$retry_silent" -eq 1 ] || exec "$WINE" "$@"

# run_copying OUT ERR PROGRAM...: runs PROGRAM with its output passed on and copied to OUT and
# ERR; still pipes, as without the copies. Returns the program's exit code.
run_copying() {
  local out=$1 err=$2 rc=0 err_copier
  shift 2
  exec 4> >(tee "$err" >&2)
  err_copier=$!
  # Called only as a condition, so a failing program does not end the script here.
  "$WINE" "$@" 2>&4 4>&- | tee "$out"
  rc=${PIPESTATUS[0]}
  exec 4>&-
  wait "$err_copier" || true
  return "$rc"
}

copies=$(mktemp -d "$state/output.XXXXXX")
trap 'rm -rf "$copies"' EXIT
for attempt in 1 2; do
  rc=0
  run_copying "$copies/out" "$copies/err" "$@" || rc=$?
  if [ "$rc" -eq 0 ] || [ -s "$copies/out" ] || [ -s "$copies/err" ] || [ "$attempt" -eq 2 ]; then
    exit "$rc"
  fi
  note="$(date '+%F %T') exit code $rc without output: $*"
  printf '%s\n' "$note" >>"$state/silent-failures.log"
  printf 'wine-run: %s; starting it once more\n' "$note" >&2
done
