#!/usr/bin/env bash
# The main job: installs what is missing, builds, and starts the desktop
# window. `scripts/run.sh FILE` or `scripts/run.sh --folder DIR` opens with
# that source chosen (the sample text when nothing is named). Without a
# display there is no window to show, and it says so.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install_packages.sh" >&2
"$root/scripts/build.sh" "$root/build" >&2
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: start the window from a desktop session, or count with scripts/run-cli.sh" >&2
  exit 1
fi
if [[ $# -eq 0 ]]; then set -- "$root/data/sample.txt"; fi
exec "$root/build/bin/quenlark" "$@"
