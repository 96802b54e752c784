#!/usr/bin/env python3
"""Writes a large benchmark text drawn from an order-2 word Markov chain
trained on a smaller text (the prepared Brown corpus, one sentence a line).

Usage:
    bench/make_markov_corpus.py [--words N] [--seed S] INPUT OUTPUT

Words are the input's whitespace-separated tokens, kept byte for byte with
whatever punctuation they carry, so the output has the input's vocabulary and
its local word order without being a copy of it. Each input line is taken as
one sentence: the chain starts sentences the way the input starts them and
ends them where the input ends them, so sentence-final tokens stay last.
Output lines run to 12-20 words; a line also ends at the end of a sentence
once it holds at least 12 words. Exactly N words are written (default
10,000,000); the same input, N and seed (default 1) give the same bytes.
"""
import argparse
import random
import sys
import time

# Bounds of the number of words on an output line.
LINE_MIN = 12
LINE_MAX = 20


def build_chain(lines):
    """Returns (words, successors). words[i] is the bytes of word id i; id 0
    stands for a sentence boundary. successors[s] lists one (word id, next
    state) pair for every time a word followed state s in the input, so a
    uniform pick from it follows the input's frequencies. A state is a pair of
    consecutive word ids; state 0 is the start of a sentence (boundary,
    boundary), and a pair ending in the boundary leads back to it."""
    word_ids = {}
    words = [b""]
    state_ids = {(0, 0): 0}
    successors = [[]]
    # One shared (word, next state) tuple per distinct transition keeps the
    # lists to one pointer per occurrence.
    transitions = {}

    def state_of(pair):
        s = state_ids.get(pair)
        if s is None:
            s = state_ids[pair] = len(successors)
            successors.append([])
        return s

    for line in lines:
        tokens = line.split()
        if not tokens:
            continue
        b = 0
        s = 0
        for token in tokens + [None]:
            if token is None:
                w = 0
            else:
                w = word_ids.get(token)
                if w is None:
                    w = word_ids[token] = len(words)
                    words.append(token)
            key = (s, w)
            t = transitions.get(key)
            if t is None:
                t = transitions[key] = (w, 0 if w == 0 else state_of((b, w)))
            successors[s].append(t)
            b, s = w, t[1]
    return words, successors


def generate(words, successors, count, seed, out):
    """Writes count words from the chain to the binary stream out."""
    rng = random.Random(seed)
    rand = rng.random
    line_target = LINE_MIN + int(rand() * (LINE_MAX - LINE_MIN + 1))
    line = []
    chunk = []
    chunk_lines = 0
    state = 0
    written = 0
    while written < count:
        options = successors[state]
        w, state = options[int(rand() * len(options))]
        if w == 0:
            # End of a sentence: close the line if it is long enough.
            if len(line) >= LINE_MIN:
                chunk.append(b" ".join(line))
                line = []
                chunk_lines += 1
                line_target = LINE_MIN + int(rand() * (LINE_MAX - LINE_MIN + 1))
            continue
        line.append(words[w])
        written += 1
        if len(line) >= line_target:
            chunk.append(b" ".join(line))
            line = []
            chunk_lines += 1
            line_target = LINE_MIN + int(rand() * (LINE_MAX - LINE_MIN + 1))
        if chunk_lines >= 4096:
            chunk.append(b"")
            out.write(b"\n".join(chunk))
            chunk = []
            chunk_lines = 0
    if line:
        chunk.append(b" ".join(line))
    if chunk:
        chunk.append(b"")
        out.write(b"\n".join(chunk))


def main():
    parser = argparse.ArgumentParser(
        description="Write a text drawn from an order-2 word Markov chain "
                    "trained on INPUT (one sentence a line) to OUTPUT.")
    parser.add_argument("--words", type=int, default=10_000_000,
                        help="number of words to write (default 10000000)")
    parser.add_argument("--seed", type=int, default=1,
                        help="seed of the random choices (default 1)")
    parser.add_argument("input")
    parser.add_argument("output")
    args = parser.parse_args()
    if args.words < 0:
        parser.error("--words must not be negative")

    started = time.monotonic()
    with open(args.input, "rb") as f:
        words, successors = build_chain(f)
    if len(words) == 1:
        sys.exit(f"{args.input}: no words to learn from")
    built = time.monotonic()
    with open(args.output, "wb") as out:
        generate(words, successors, args.words, args.seed, out)
    done = time.monotonic()
    print(f"{args.output}: {args.words} words from {len(words) - 1} distinct "
          f"words and {len(successors)} states of {args.input} "
          f"(chain {built - started:.1f} s, writing {done - built:.1f} s)",
          file=sys.stderr)


if __name__ == "__main__":
    main()
