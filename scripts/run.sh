#!/usr/bin/env bash
# The main job: builds the program and counts the phrases of the sample text.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install_packages.sh" >&2
"$root/scripts/build.sh" "$root/build" >&2
exec "$root/build/bin/quenlark-cli" "$@" "$root/data/sample.txt"
