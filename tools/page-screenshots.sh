#!/usr/bin/env bash
# Takes a screenshot of each property page as the system's property frame shows it under Wine, on
# a virtual screen (Xvfb), into docs/page-NAME.png (exposure, roi, histogram, misc, size), and of
# the Exposure Time dialog into docs/exposure-time-dialog.png, so the pages can be seen before the
# module is installed. Builds the windows preset's page gallery first.
#
#   tools/page-screenshots.sh

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

die() { printf 'page-screenshots: %s\n' "$*" >&2; exit 1; }
for tool in xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool is missing (run tools/setup.sh)"
done

cmake --preset windows >/dev/null
cmake --build --preset windows --target rq_page_gallery -j "${RQ_JOBS:-$(nproc)}" >/dev/null
gallery=$PWD/build/windows/tests/pages/rq_page_gallery.exe

# A prefix of its own, always on its own virtual screen: the pictures never depend on the
# caller's display, and nothing else runs there.
unset DISPLAY
prefix=$PWD/build/windows/galleryprefix
trap 'tools/wine-run.sh --stop --prefix "$prefix" >/dev/null 2>&1 || true' EXIT
# With no window manager on the screen, Wine draws the frame's title bar and border itself.
tools/wine-run.sh --prefix "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f \
  >/dev/null
display=:$(cat "$prefix.run/xvfb.display")

mkdir -p docs
# Without the time of writing in the file, the same picture gives the same bytes on every run.
same_bytes=(-define png:exclude-chunks=date,time)
shots=0
coproc GALLERY { tools/wine-run.sh --prefix "$prefix" "$gallery"; }
# Bash forgets the name once the gallery has ended.
gallery_pid=$GALLERY_PID
# The gallery prints "page NAME LEFT TOP RIGHT BOTTOM" once a page shows, "dialog NAME LEFT TOP
# RIGHT BOTTOM TITLE" once a page's dialog does, then waits for a line.
while read -r word name left top right bottom title <&"${GALLERY[0]}"; do
  bottom=${bottom%$'\r'}
  title=${title%$'\r'}
  case $word in
    page)
      picture=docs/page-$name.png
      xwd -root -silent -display "$display" |
        convert xwd:- -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
          "${same_bytes[@]}" "$picture"
      ;;
    dialog)
      # Wine gives a modal dialog a window of its own that a picture of the whole screen leaves
      # black: the dialog's window is taken by itself.
      picture=docs/$name.png
      xwd -name "$title" -silent -display "$display" | convert xwd:- "${same_bytes[@]}" "$picture"
      ;;
    *) continue ;;
  esac
  echo "$picture"
  shots=$((shots + 1))
  echo next >&"${GALLERY[1]}"
done
wait "$gallery_pid" || die "the gallery failed after $shots pictures"
[ "$shots" -eq 6 ] || die "the gallery showed $shots pictures, not 6"
