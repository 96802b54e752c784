#!/usr/bin/env bash
# Counts the same corpus with the same settings (the start-up settings) in
# the real window and with the command line, five times each, and prints
# the median times: the window's from the click on the count button to the
# finished report, the command line's for the whole process.
# Usage: bench/window_vs_cli.sh [CORPUS]   (default: the Brown corpus)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="${1:-}"
if [[ -z "$corpus" ]]; then corpus="$("$root/bench/prepare_brown_corpus.sh" | tail -1)"; fi
bin="$root/build/bin"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
window=$(for _ in 1 2 3 4 5; do
  "$bin/window_bench" "$corpus" --no-stops 2>/dev/null | sed -n 's/^count in the window: \([0-9.]*\) s.*/\1/p'
done | median)
cli=$(for _ in 1 2 3 4 5; do
  /usr/bin/time -f %e "$bin/quenlark-cli" "$corpus" 2>&1 >/dev/null | tail -1
done | median)
echo "window: $window s   command line: $cli s   ratio: $(awk -v w="$window" -v c="$cli" 'BEGIN {printf "%.2f", w / c}')"
