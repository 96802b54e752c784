#!/usr/bin/env bash
# Builds the programs and counts the phrases of the sample text with the
# command line; options are passed on (scripts/run-cli.sh --min 2 --format 3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install_packages.sh" >&2
"$root/scripts/build.sh" "$root/build" >&2
exec "$root/build/bin/quenlark-cli" "$@" "$root/data/sample.txt"
