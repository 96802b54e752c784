#!/usr/bin/env bash
# The classic shell pipeline: lower-case, one word a line, every n-gram of 2
# to 6 words, then sort | uniq -c and keep those seen at least twice.
# Usage: ngrams_pipeline.sh CORPUS OUTPUT
set -euo pipefail
LC_ALL=C tr 'A-Z' 'a-z' < "$1" | LC_ALL=C tr -cs "a-z'-" '\n' |
  awk 'NF { w[n++] = $0 }
       END { for (i = 0; i < n; i++) { p = w[i]; for (k = 1; k < 6 && i + k < n; k++) { p = p " " w[i + k]; print p } } }' |
  LC_ALL=C sort -S 25% | LC_ALL=C uniq -c | awk '$1 >= 2' > "$2"
