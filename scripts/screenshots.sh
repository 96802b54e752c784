#!/usr/bin/env bash
# Screenshots for the manual and the README, at 96 and 192 DPI, on a real X
# server: the main window after a count of the sample text, the settings
# window with the English common words and a few extra words, and after a
# count of phrases of 2 to 4 words in three texts of the Brown corpus, the
# concordance window of "the jury" with its dispersion plot, the charts
# window and the explanation of "a matter of", and the key phrases of the
# press text against the adventure text. They are written to
# docs/screenshots/<window>-<dpi>dpi.png.
# The build folder is QUENLARK_BUILD_DIR, or build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUENLARK_BUILD_DIR:-$root/build}"
"$root/scripts/install_packages.sh" >&2
"$root/scripts/build.sh" "$build" >&2
mkdir -p "$root/docs/screenshots"
# A user folder of its own: the screenshots show a first start.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The folder the results windows show: texts without offensive words in
# their top phrases.
mkdir "$scratch/brown"
cp "$root"/tests/analysis/texts/brown_{ca01,cf03,cn07}.txt "$scratch/brown/"

# Runs a screenshot tool on a real X server at a DPI.
shoot() {
  local dpi="$1"; shift
  XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" QT_FONT_DPI="$dpi" \
    xvfb-run -a -s "-screen 0 3840x2160x24" env QT_QPA_PLATFORM=xcb "$@"
}

for dpi in 96 192; do
  shots="$root/docs/screenshots"
  shoot "$dpi" "$build/bin/quenlark_screenshot" "$root/data/sample.txt" "$shots/main-window-${dpi}dpi.png"
  shoot "$dpi" "$build/bin/quenlark_settings_screenshot" "$shots/settings-window-${dpi}dpi.png"
  shoot "$dpi" "$build/bin/quenlark_results_screenshot" concordance "$scratch/brown" "the jury" \
    "$shots/concordance-window-${dpi}dpi.png"
  shoot "$dpi" "$build/bin/quenlark_results_screenshot" charts "$scratch/brown" "$shots/charts-window-${dpi}dpi.png"
  shoot "$dpi" "$build/bin/quenlark_results_screenshot" explain "$scratch/brown" "a matter of" \
    "$shots/explain-window-${dpi}dpi.png"
  shoot "$dpi" "$build/bin/quenlark_results_screenshot" keyphrases "$scratch/brown/brown_ca01.txt" \
    "$scratch/brown/brown_cn07.txt" "$shots/key-phrases-window-${dpi}dpi.png"
  for window in main settings concordance charts explain key-phrases; do echo "$shots/$window-window-${dpi}dpi.png"; done
done
