#!/usr/bin/env bash
# Counts one corpus in memory and under memory limits, phrases of 2 to 6
# words at least twice with an output file, and prints for each run the
# time, the peak memory the system measured (maximum resident set size) and
# whether the report and the output file are byte for byte the in-memory
# count's. The in-memory count is left out with IN_MEMORY=no (a corpus too
# large for the machine); its limit is then the first one given.
# Usage: bench/memory_limit_bench.sh CORPUS [LIMIT...]   (default limits: 2G 512M)
# Make large corpora with bench/prepare_markov_corpus.sh WORDS.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
corpus="$1"
shift
limits=("$@")
if [[ ${#limits[@]} -eq 0 ]]; then limits=(2G 512M); fi
cli="${QUENLARK_CLI:-$root/build/bin/quenlark-cli}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
settings=(--min 2 --max 6 --min-freq 2)

run() {  # name, then the limit ("" for none)
  local name="$1" limit="$2" memory=()
  if [[ -n "$limit" ]]; then memory=(--memory "$limit"); else memory=(--memory 1T); fi
  /usr/bin/time -f "%e %M" -o "$work/time" "$cli" "${memory[@]}" "${settings[@]}" \
    --output "$work/$name.out" "$corpus" >"$work/$name.report" 2>/dev/null
  read -r seconds kilobytes <"$work/time"
  local same="-"
  if [[ -f "$work/memory.report" && "$name" != memory ]]; then
    if cmp -s "$work/memory.report" "$work/$name.report" && cmp -s "$work/memory.out" "$work/$name.out"; then
      same=yes
    else
      same=NO
    fi
  fi
  printf '%-12s %9.1f s %9d MB   same as in memory: %s\n' "${limit:-none}" "$seconds" $((kilobytes / 1024)) "$same"
}

echo "corpus: $corpus ($(wc -w <"$corpus") words), $(nproc) cores"
if [[ "${IN_MEMORY:-yes}" != no ]]; then run memory ""; fi
for limit in "${limits[@]}"; do run "limit_$limit" "$limit"; done
