#!/usr/bin/env bash
# Takes a screenshot of each property page as the system's property frame shows it under Wine, on
# a virtual screen (Xvfb), into docs/page-NAME.png (exposure, roi, histogram, misc, size), and of
# the Exposure Time dialog into docs/exposure-time-dialog.png, so the pages can be seen before the
# module is installed. Builds the windows preset's page gallery first. With --viewer it takes the
# live viewer of rq5500 preview instead, streaming and with its camera unplugged, into
# docs/viewer.png and docs/viewer-no-camera.png: on the test module, registered in a prefix of
# the viewer's own.
#
#   tools/page-screenshots.sh [--viewer]

# shellcheck source=tools/lib/script_help.sh
. "$(dirname "$0")/lib/script_help.sh"
set -euo pipefail
cd "$(dirname "$0")/.."

die() { printf 'page-screenshots: %s\n' "$*" >&2; exit 1; }
for tool in xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || die "$tool is missing (run tools/setup.sh)"
done
case ${1:-} in
  '') target=rq_page_gallery folder=pages expected=6 prefix=$PWD/build/windows/galleryprefix ;;
  --viewer)
    target=rq_preview_gallery folder=apps expected=2 prefix=$PWD/build/windows/viewerprefix
    ;;
  *) die "usage: tools/page-screenshots.sh [--viewer]" ;;
esac

cmake --preset windows >/dev/null
cmake --build --preset windows --target "$target" -j "${RQ_JOBS:-$(nproc)}" >/dev/null
gallery=$PWD/build/windows/tests/$folder/$target.exe

# A prefix of its own, always on its own virtual screen: the pictures never depend on the
# caller's display, and nothing else runs there.
unset DISPLAY
trap 'tools/wine-run.sh --stop --prefix "$prefix" >/dev/null 2>&1 || true' EXIT
if [ "$target" = rq_preview_gallery ]; then
  # Wine shows the build machine's root as drive Z:.
  module=$PWD/build/windows/tests/module/rq5500_sim.ax
  module=Z:${module//\//\\}
  tools/wine-run.sh --prefix "$prefix" regsvr32 /s "$module" || die "cannot register $module"
fi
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
# The gallery prints "page NAME LEFT TOP RIGHT BOTTOM" once a page shows, "window NAME LEFT TOP
# RIGHT BOTTOM" once the viewer does, "dialog NAME LEFT TOP RIGHT BOTTOM TITLE" once a page's
# dialog does, then waits for a line.
while read -r word name left top right bottom title <&"${GALLERY[0]}"; do
  bottom=${bottom%$'\r'}
  title=${title%$'\r'}
  case $word in
    page | window)
      picture=docs/$name.png
      [ "$word" = page ] && picture=docs/page-$name.png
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
[ "$shots" -eq "$expected" ] || die "the gallery showed $shots pictures, not $expected"
