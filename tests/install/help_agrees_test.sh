#!/usr/bin/env bash
# The man pages and the bash completion against the programs' --help: every
# option that --help lists is in the man page, and the completion offers
# exactly the options of --help.
# Usage: help_agrees_test.sh PROGRAM MAN_PAGE [COMPLETION]
set -euo pipefail
program="$1" page="$2" completion="${3:-}"
failed=0

help_options="$(QT_QPA_PLATFORM=offscreen "$program" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u)"
[[ -n "$help_options" ]] || { echo "no options in --help"; exit 1; }

# In the page's roff source a hyphen may be written \-.
page_text="$(sed 's/\\-/-/g' "$page")"
for option in $help_options; do
  if ! grep -q -- "$option\b" <<<"$page_text"; then
    echo "$page: $option of --help is missing"; failed=1
  fi
done

if [[ -n "$completion" ]]; then
  source /usr/share/bash-completion/bash_completion
  source "$completion"
  name="$(basename "$program")"
  # What the completion offers after "-".
  COMP_WORDS=("$name" "-"); COMP_CWORD=1; COMP_LINE="$name -"; COMP_POINT=${#COMP_LINE}
  "$(complete -p "$name" | sed 's/.*-F \([^ ]*\).*/\1/')"
  offered="$(printf '%s\n' "${COMPREPLY[@]}" | grep -- '^--' | sort -u)"
  if [[ "$offered" != "$help_options" ]]; then
    echo "$completion offers other options than --help:"
    diff <(echo "$help_options") <(echo "$offered") || true
    failed=1
  fi
  # The values of the choice options, as --help lists them.
  for option in --mode --order --filter-mode --common-words; do
    expected="$("$program" --help | grep -o -- "$option TEXT:{[^}]*}" | sed 's/.*{\(.*\)}/\1/' | tr ',' '\n' | sort)"
    COMP_WORDS=("$name" "$option" ""); COMP_CWORD=2; COMP_LINE="$name $option "; COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quenlark_cli
    got="$(printf '%s\n' "${COMPREPLY[@]}" | sort)"
    if [[ "$got" != "$expected" ]]; then
      echo "$completion: the values of $option differ from --help: '$got' / '$expected'"; failed=1
    fi
  done
fi
exit $failed
