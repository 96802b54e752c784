#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each briefly on a copy of its seed
# corpus, failing on any crash, leak, hang or sanitizer report.
# Usage: scripts/fuzz_smoke.sh [seconds per target, default 30]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
build="$root/build-fuzz"
if [[ ! -f "$build/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENLARK_FUZZ=ON -DQUENLARK_BUILD_TESTS=OFF -DQUENLARK_BUILD_BENCH=OFF -DQUENLARK_BUILD_APP=OFF
fi
cmake --build "$build" --target quenlark_fuzz --parallel "$(nproc)"

# The runs write their corpus and temporary files in a scratch folder, so the
# committed seeds stay as they are.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LC_ALL=C TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR"
mkdir -p "$build/findings"
failed=()
for seeds in "$root"/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  corpus="$scratch/corpus/$target"
  mkdir -p "$corpus"
  cp "$seeds"* "$corpus/"
  echo "== $target: ${seconds}s"
  if ! (cd "$scratch" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$corpus" > "$scratch/$target.log" 2>&1); then
    tail -n 60 "$scratch/$target.log"
    failed+=("$target")
  else
    grep -E "^stat::number_of_executed_units|^Done" "$scratch/$target.log" || true
  fi
done
if ((${#failed[@]})); then
  echo "Fuzz smoke run found faults in: ${failed[*]} (reproducers are printed above)" >&2
  exit 1
fi
