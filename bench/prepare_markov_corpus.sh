#!/usr/bin/env bash
# Prepares the large benchmark text: WORDS words (default 10000000) drawn with
# seed SEED (default 1) from an order-2 word Markov chain trained on the Brown
# corpus, written next to it as bench/corpus/brown_markov_WORDS_sSEED.txt, and
# prints its path. The text is kept while it is newer than its generator and
# the Brown text. Nothing here is committed.
# Usage: bench/prepare_markov_corpus.sh [WORDS [SEED]]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
words="${1:-10000000}"
seed="${2:-1}"
generator="$here/make_markov_corpus.py"

brown="$("$here/prepare_brown_corpus.sh")"
out="$(dirname "$brown")/brown_markov_${words}_s${seed}.txt"
if [[ -s "$out" && "$out" -nt "$generator" && "$out" -nt "$brown" ]]; then
  echo "$out"
  exit 0
fi
# Written to a temporary name first, so an interrupted run leaves no text
# that looks finished.
/usr/bin/python3 "$generator" --words "$words" --seed "$seed" "$brown" "$out.tmp" >&2
mv "$out.tmp" "$out"
echo "$out"
