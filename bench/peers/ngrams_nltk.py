"""NLTK peer: word n-grams of 2 to 6 words with nltk.util.ngrams and a
Counter, keeping those that occur at least twice.
Usage: python3 ngrams_nltk.py CORPUS OUTPUT"""
import re
import sys
from collections import Counter

from nltk.util import ngrams

words = re.findall(r"[a-z'-]+", open(sys.argv[1], encoding="utf-8", errors="replace").read().lower())
counts = Counter()
for n in range(2, 7):
    counts.update(ngrams(words, n))
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for gram, count in counts.items():
        if count >= 2:
            out.write(f"{count}\t{' '.join(gram)}\n")
