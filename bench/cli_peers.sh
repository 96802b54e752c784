#!/usr/bin/env bash
# End-to-end benchmark: quenlark-cli on the prepared Brown corpus (phrases of
# 2 to 6 words, minimum frequency 2, report to an output file) against peers
# doing the same core job on the same file. Prints wall time and peak memory
# of each, and Quenlark's speed ratio to each peer.
# Usage: bench/cli_peers.sh [--with-text-ngrams]   (Text::Ngrams takes minutes)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
with_text_ngrams=false
[[ "${1:-}" == --with-text-ngrams ]] && with_text_ngrams=true

need=()
for pkg in time python3-nltk libtext-ngrams-perl; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if ((${#need[@]})); then
  sudo_cmd=(); [[ "$(id -u)" != 0 ]] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
fi

corpus="$("$root/bench/prepare_brown_corpus.sh")"
"$root/scripts/install_packages.sh"
"$root/scripts/build.sh" "$root/build" >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# measure NAME COMMAND...: runs the command once under /usr/bin/time and
# records "seconds peak_kb".
declare -A seconds peak
measure() {
  local name="$1"; shift
  /usr/bin/time -f "%e %M" -o "$work/$name.time" "$@" >/dev/null 2>"$work/$name.err" ||
    { echo "$name failed:"; cat "$work/$name.err"; exit 1; }
  read -r seconds[$name] peak[$name] < "$work/$name.time"
  printf '%-14s %8.2f s %10d KB peak\n' "$name" "${seconds[$name]}" "${peak[$name]}"
}

echo "Corpus: $corpus ($(wc -w < "$corpus") words, $(du -h "$corpus" | cut -f1))"
measure quenlark "$root/build/bin/quenlark-cli" --min 2 --max 6 --min-freq 2 --output "$work/quenlark.txt" "$corpus"
measure pipeline bash "$root/bench/peers/ngrams_pipeline.sh" "$corpus" "$work/pipeline.txt"
measure nltk /usr/bin/python3 "$root/bench/peers/ngrams_nltk.py" "$corpus" "$work/nltk.txt"
if $with_text_ngrams; then
  measure text-ngrams perl "$root/bench/peers/ngrams_text_ngrams.pl" "$corpus" "$work/text_ngrams.txt"
fi

echo
echo "Quenlark's speed relative to each peer (peer time / Quenlark time):"
for name in pipeline nltk text-ngrams; do
  [[ -n "${seconds[$name]:-}" ]] || continue
  awk -v p="${seconds[$name]}" -v q="${seconds[quenlark]}" -v n="$name" \
    'BEGIN { printf "  %-12s %6.1f x\n", n, p / (q > 0 ? q : 0.01) }'
done
