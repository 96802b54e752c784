#!/usr/bin/env bash
# Counts the same corpus with the same settings (the start-up settings) in
# the real window and with the command line, one after the other, RUNS times
# each (default 7), and prints the median times: the window's from the click
# on the count button to the finished report, the command line's for the
# whole process. The two take turns, so that the machine's other work
# weighs on both alike.
# Usage: bench/window_vs_cli.sh [CORPUS]   (default: the Brown corpus)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="${1:-}"
if [[ -z "$corpus" ]]; then corpus="$("$root/bench/prepare_brown_corpus.sh" | tail -1)"; fi
bin="$root/build/bin"
runs="${RUNS:-7}"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
window_times=() cli_times=()
for ((run = 0; run < runs; ++run)); do
  window_times+=("$("$bin/window_bench" "$corpus" --no-stops 2>/dev/null |
    sed -n 's/^count in the window: \([0-9.]*\) s.*/\1/p')")
  start=$EPOCHREALTIME
  "$bin/quenlark-cli" "$corpus" >/dev/null 2>&1
  end=$EPOCHREALTIME
  cli_times+=("$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.3f", e - s}')")
done
window=$(printf '%s\n' "${window_times[@]}" | median)
cli=$(printf '%s\n' "${cli_times[@]}" | median)
echo "window: $window s   command line: $cli s   ratio: $(awk -v w="$window" -v c="$cli" 'BEGIN {printf "%.2f", w / c}')"
