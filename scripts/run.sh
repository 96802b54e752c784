#!/usr/bin/env bash
# The main job: builds the program and counts the phrases of the sample text.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install_packages.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/bin/quenlark-cli" "$@" "$root/data/sample.txt"
