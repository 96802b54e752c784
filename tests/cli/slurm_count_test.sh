#!/usr/bin/env bash
# scripts/cluster/slurm_count.sh against one count of the same folder, with
# a stand-in for sbatch that runs each submitted job at once (every array
# task in turn), so that the three steps it submits are what is tested.
# Usage: slurm_count_test.sh QUENLARK_CLI SOURCE_DIR
set -euo pipefail
cli="$1" source="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/bin" "$scratch/corpus/sub"
cat >"$scratch/bin/sbatch" <<'EOF'
#!/usr/bin/env bash
array="" wrap=""
while (($#)); do
  case "$1" in
    --array=*) array="${1#--array=}" ;;
    --wrap) wrap="$2"; shift ;;
  esac
  shift
done
if [[ -n $array ]]; then
  for ((i = ${array%-*}; i <= ${array#*-}; i++)); do SLURM_ARRAY_TASK_ID=$i SLURM_JOB_ID=$$ bash -c "$wrap" >&2; done
else
  SLURM_JOB_ID=$$ bash -c "$wrap" >&2
fi
echo $$
EOF
chmod +x "$scratch/bin/sbatch"
cp "$source"/tests/analysis/texts/* "$scratch/corpus/"
for k in 1 2 3 4 5; do echo "the old man and the sea $k the old man" >"$scratch/corpus/sub/short$k.txt"; done

settings=(--subfolders --format 11 --min 2 --max 5)
"$cli" --folder "$scratch/corpus" "${settings[@]}" --output "$scratch/one.out" >"$scratch/one.txt"
PATH="$scratch/bin:$PATH" QUENLARK_CLI="$cli" "$source/scripts/cluster/slurm_count.sh" \
  "$scratch/corpus" "$scratch/work" 4 "${settings[@]}" --output "$scratch/three.out" >/dev/null
cmp "$scratch/one.txt" "$scratch/work/report.txt"
cmp "$scratch/one.out" "$scratch/three.out"
echo "1 passed, 0 failed"
