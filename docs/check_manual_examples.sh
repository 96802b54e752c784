#!/bin/bash
# Runs the command-line examples of the user manual and compares what they
# print with what the manual shows, so that the manual cannot drift from the
# program:  check_manual_examples.sh MANUAL.md BIN_DIR
#
# An example is an indented code block whose first line is
# "$ quenlark-cli ..."; the lines after it are the output shown. A line "..."
# stands for any lines; the shown output may stop before the real one ends.
# The examples count small.txt (the text the manual gives) and the folder f
# that the manual describes (a.txt a copy of small.txt, b.txt one sentence),
# and compare with the reference ref.txt of two lines that it describes.
set -u
manual=$1
bin_dir=$(cd "$2" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# small.txt: the code block that follows the sentence naming it.
awk '/^Here `small.txt` holds/ { want = 1; next }
     want && /^    / { print substr($0, 5); started = 1; next }
     want && started { exit }' "$manual" > "$work/small.txt"
if [ ! -s "$work/small.txt" ]; then
  echo "The manual does not give the text of small.txt" >&2
  exit 1
fi
mkdir "$work/f"
cp "$work/small.txt" "$work/f/a.txt"
printf 'The cat sat on the mat again.\n' > "$work/f/b.txt"
printf 'The dog sat on the rug. The dog ran.\nA dog sat on the mat.\n' > "$work/ref.txt"

# Split the examples into files: NNN.cmd (the command) and NNN.out.
awk -v dir="$work" '
  function finish() { if (n && out) close(out); out = "" }
  /^    \$ quenlark-cli / {
    finish(); n++; name = sprintf("%s/%03d", dir, n)
    print substr($0, 7) > (name ".cmd"); close(name ".cmd")
    out = name ".out"; printf "" > out; inblock = 1; blank = 0; next }
  inblock && /^    / { for (; blank > 0; blank--) print "" > out; print substr($0, 5) > out; next }
  inblock && /^$/ { blank++; next }
  { inblock = 0; blank = 0; finish() }
  END { finish() }' "$manual"

count=0
failed=0
for cmd_file in "$work"/*.cmd; do
  [ -e "$cmd_file" ] || break
  count=$((count + 1))
  expected=${cmd_file%.cmd}.out
  actual=${cmd_file%.cmd}.actual
  cmd=$(cat "$cmd_file")
  (cd "$work" && PATH="$bin_dir:$PATH" LC_ALL=C.UTF-8 bash -c "$cmd") > "$actual" 2>&1
  # The shown output, split at "..." lines into parts: the first part must
  # begin the real output; each later part must follow somewhere after.
  if ! awk -v shown="$expected" '
      BEGIN { while ((getline line < shown) > 0) want[++w] = line }
      { got[++g] = $0 }
      END {
        i = 1; j = 1
        while (i <= w && want[i] != "...") { if (want[i] != got[j]) exit 1; i++; j++ }
        while (i <= w) {
          i++                                  # past "..."
          if (i > w) exit 0
          start = i; found = 0
          for (; j <= g && !found; j++) {
            k = 0
            while (start + k <= w && want[start + k] != "..." && j + k <= g && got[j + k] == want[start + k]) k++
            if (start + k > w || want[start + k] == "...") { found = 1; j += k; i = start + k }
          }
          if (!found) exit 1
          j--
        }
        exit 0
      }' "$actual"; then
    failed=$((failed + 1))
    echo "Example $count does not print what the manual shows: $cmd" >&2
    echo "--- shown in the manual" >&2; cat "$expected" >&2
    echo "--- printed" >&2; cat "$actual" >&2
  fi
done
if [ "$count" -eq 0 ]; then
  echo "No examples found in $manual" >&2
  exit 1
fi
echo "$count examples of the manual checked, $failed differ"
[ "$failed" -eq 0 ]
