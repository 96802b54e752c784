# bash completion for quenlark-cli

_quenlark_cli() {
  local cur prev words cword
  _init_completion -n = || return

  local options="--help --version --settings --save-settings --folder --clipboard
    --min --max --min-freq --mode --format --order --relative --absolute
    --sort-by-files --sort-by-frequency --filter --filter-mode --words-file
    --common-words --pattern-matching --no-pattern-matching --extra-words --output
    --no-output-file --output-file --case-sensitive --case-insensitive --only-7bit
    --any-characters --allow --terminate --ignore-short --ignore-long
    --ignore-no-letter --keep-no-letter --ignore-repetitions --keep-repetitions
    --subfolders --no-subfolders --include --exclude --concordance --context
    --dispersion --plot --explain --show-absorbed --reference --reference-folder
    --keyness-threshold --keyness-min-freq --memory --progress --partial-counts --files-from --lines
    --merge-counts --complete --list-files"

  case $prev in
    --settings | --save-settings | --clipboard | --words-file | --output | --reference | \
      --partial-counts | --files-from | --merge-counts | --complete)
      _filedir
      return ;;
    --folder | --reference-folder)
      _filedir -d
      return ;;
    --plot)
      _filedir '@(svg|png)'
      return ;;
    --mode)
      COMPREPLY=($(compgen -W "allow exclude-entirely remove exclude-containing" -- "$cur"))
      return ;;
    --order)
      COMPREPLY=($(compgen -W "frequency alphabetical" -- "$cur"))
      return ;;
    --filter-mode)
      COMPREPLY=($(compgen -W "all same-order subphrase" -- "$cur"))
      return ;;
    --common-words)
      COMPREPLY=($(compgen -W "en de es pt it fr all none" -- "$cur"))
      return ;;
    --format)
      COMPREPLY=($(compgen -W "$(echo {0..12})" -- "$cur"))
      return ;;
    --min | --max)
      COMPREPLY=($(compgen -W "$(echo {2..25})" -- "$cur"))
      return ;;
    --min-freq)
      COMPREPLY=($(compgen -W "$(echo {1..20})" -- "$cur"))
      return ;;
    --ignore-short)
      COMPREPLY=($(compgen -W "0 $(echo {2..20})" -- "$cur"))
      return ;;
    --ignore-long)
      COMPREPLY=($(compgen -W "20 30 40 50 60 70 80" -- "$cur"))
      return ;;
    --allow | --terminate | --lines | --filter | --extra-words | --include | --exclude | --concordance | --dispersion | --context | \
      --explain | --keyness-threshold | --keyness-min-freq | --memory)
      return ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  else
    _filedir
  fi
}
complete -F _quenlark_cli quenlark-cli
