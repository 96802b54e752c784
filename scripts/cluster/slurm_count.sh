#!/usr/bin/env bash
# Counts the phrases of a folder on a Slurm cluster in three steps: a job
# array whose tasks each count one part of the folder's files
# (quenlark-cli --partial-counts), then one job that merges the parts and
# completes the merged count into the report (--merge-counts, --complete),
# which runs only once every part has been counted. Slurm schedules the
# jobs and runs a failed part again when --requeue applies.
#
# Usage (on the login node; the folder, WORK and quenlark-cli must be on a
# file system every node sees):
#   scripts/cluster/slurm_count.sh FOLDER WORK PARTS [SETTINGS...]
# e.g.
#   scripts/cluster/slurm_count.sh /data/corpus /scratch/$USER/count 64 \
#     --subfolders --min 2 --max 6 --format 10 --output /scratch/$USER/count/report.txt
# The report is written to WORK/report.txt (and to --output when given).
# QUENLARK_CLI names the program (default: quenlark-cli on PATH);
# SBATCH_OPTIONS adds options to both submissions (a partition, an account,
# a time limit: "--partition=short --time=1:00:00").
set -euo pipefail

if (($# < 3)); then
  sed -n '2,20p' "$0" >&2
  exit 2
fi
folder="$(realpath "$1")"
work="$(realpath -m "$2")"
parts="$3"
shift 3
cli="${QUENLARK_CLI:-$(command -v quenlark-cli)}"
read -r -a sbatch_options <<<"${SBATCH_OPTIONS:-}"

# The settings of every step; --output only for the completion.
count_settings=()
complete_settings=()
while (($#)); do
  case "$1" in
    --output) complete_settings+=("$1" "$2"); shift 2 ;;
    --output=*) complete_settings+=("$1"); shift ;;
    *) count_settings+=("$1"); complete_settings+=("$1"); shift ;;
  esac
done

mkdir -p "$work/lists" "$work/parts" "$work/logs"
# The files in the order one count scans them, dealt into PARTS lists of
# consecutive files (a part reads back into the file before its first).
"$cli" --folder "$folder" "${count_settings[@]}" --list-files >"$work/files.txt"
total="$(wc -l <"$work/files.txt")"
if ((total == 0)); then
  echo "No files to count in $folder" >&2
  exit 1
fi
((parts > total)) && parts="$total"
per=$(((total + parts - 1) / parts))
split -d -a 6 -l "$per" "$work/files.txt" "$work/lists/part-"
parts="$(ls "$work/lists" | wc -l)"

quote() { printf '%q ' "$@"; }

# Step 1: one array task per list. A task that is run again finds its file
# made, or makes it anew under a name of its own first.
array_job="$(sbatch --parsable "${sbatch_options[@]}" --job-name=quenlark-parts \
  --array="0-$((parts - 1))" --output="$work/logs/part-%a.log" --wrap "$(cat <<EOF
set -euo pipefail
list=\$(printf '$work/lists/part-%06d' "\$SLURM_ARRAY_TASK_ID")
out="$work/parts/\$(basename "\$list").qrun"
[[ -e "\$out" ]] && exit 0
tmp="\$out.\$SLURM_JOB_ID.partial"
rm -f "\$tmp"
$(quote "$cli" --folder "$folder" "${count_settings[@]}") --partial-counts "\$tmp" --files-from "\$list"
mv "\$tmp" "\$out"
EOF
)")"

# Steps 2 and 3: merge in a tree of at most 16 counts a merge, then complete.
complete_job="$(sbatch --parsable "${sbatch_options[@]}" --job-name=quenlark-complete \
  --dependency="afterok:$array_job" --output="$work/logs/complete.log" --wrap "$(cat <<EOF
set -euo pipefail
cd "$work/parts"
level=0
runs=(*.qrun)
while ((\${#runs[@]} > 1)); do
  level=\$((level + 1))
  next=()
  for ((k = 0; k < \${#runs[@]}; k += 16)); do
    out="merge-\$level-\$k.qrun"
    rm -f "\$out"
    "$cli" --merge-counts "\$out" "\${runs[@]:k:16}"
    next+=("\$out")
  done
  runs=("\${next[@]}")
done
$(quote "$cli" "${complete_settings[@]}") --complete "\${runs[0]}" >"$work/report.txt"
EOF
)")"

echo "Submitted the parts as job array $array_job and the completion as job $complete_job."
echo "The report will be in $work/report.txt."
