#!/usr/bin/env bash
# Screenshots of the main window after a count of the sample text, and of the
# settings window with the English common words and a few extra words, at 96
# and 192 DPI, on a real X server: docs/screenshots/main-window-<dpi>dpi.png
# and docs/screenshots/settings-window-<dpi>dpi.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install_packages.sh" >&2
"$root/scripts/build.sh" "$root/build" >&2
mkdir -p "$root/docs/screenshots"
# A user folder of its own: the screenshots show a first start.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for dpi in 96 192; do
  out="$root/docs/screenshots/main-window-${dpi}dpi.png"
  XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" QT_FONT_DPI="$dpi" \
    xvfb-run -a -s "-screen 0 3840x2160x24" env QT_QPA_PLATFORM=xcb \
    "$root/build/bin/quenlark_screenshot" "$root/data/sample.txt" "$out"
  echo "$out"
done
for dpi in 96 192; do
  out="$root/docs/screenshots/settings-window-${dpi}dpi.png"
  XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" QT_FONT_DPI="$dpi" \
    xvfb-run -a -s "-screen 0 3840x2160x24" env QT_QPA_PLATFORM=xcb \
    "$root/build/bin/quenlark_settings_screenshot" "$out"
  echo "$out"
done
