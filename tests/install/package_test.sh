#!/usr/bin/env bash
# The Debian package unpacked into a temporary root: the installed
# quenlark-cli counts the installed sample with the data it finds through
# ../share/quenlark and draws a plot with its installed module, the installed
# quenlark starts to its main window, the menu entry, icon, metainfo, man
# pages and completion are where the desktop looks for them, and lintian
# finds no error.
# Usage: package_test.sh DEB
set -euo pipefail
deb="$(realpath "$1")"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
usr="$root/usr"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for file in bin/quenlark bin/quenlark-cli share/quenlark/zova.dat share/quenlark/cwds_en.txt \
            share/applications/quenlark.desktop share/icons/hicolor/scalable/apps/quenlark.svg \
            share/icons/hicolor/48x48/apps/quenlark.png share/metainfo/org.quenlark.Quenlark.metainfo.xml \
            share/man/man1/quenlark.1.gz share/man/man1/quenlark-cli.1.gz \
            share/bash-completion/completions/quenlark-cli share/doc/quenlark/copyright; do
  [[ -e "$usr/$file" ]] || fail "$file is not in the package"
done

# No data beside the executables: the programs must find it in share/quenlark.
[[ ! -e "$usr/bin/zova.dat" ]] || fail "data files beside the installed programs"
cd "$root"
out="$("$usr/bin/quenlark-cli" --min 2 --max 3 "$usr/share/quenlark/sample.txt")" || fail "quenlark-cli exited $?"
[[ "$out" == *"bees"* ]] || fail "quenlark-cli did not count the sample: $out"
"$usr/bin/quenlark-cli" --version | grep -qx "quenlark-cli [0-9.]*" || fail "quenlark-cli --version"
# --plot loads the installed plot module from the package's library folder.
compgen -G "$usr/lib/*/quenlark/quenlark-cli-plots.so" >/dev/null || fail "the plot module is not in the package"
env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/quenlark-cli" --min 2 --dispersion "the keeper" --plot "$root/plot.svg" \
  "$usr/share/quenlark/sample.txt" >/dev/null 2>"$root/plot.err" || fail "quenlark-cli --plot: $(cat "$root/plot.err")"
grep -q "<svg" "$root/plot.svg" 2>/dev/null || fail "quenlark-cli --plot wrote no plot"

# The window program keeps running once its main window is up; it is ended
# after a few seconds. Exiting by itself means it could not start.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$usr/bin/quenlark" "$usr/share/quenlark/sample.txt" \
  >"$root/app.out" 2>"$root/app.err" || status=$?
[[ $status == 124 ]] || fail "quenlark ended with status $status: $(cat "$root/app.err" "$root/app.out")"
"$usr/bin/quenlark" --version | grep -qx "quenlark [0-9.]*" || fail "quenlark --version"
# The manual link and the help window name the manual where the package puts it.
[[ -e "$usr/share/doc/quenlark/manual.html" ]] || fail "the manual is not in the package"
grep -qa "file:///usr/share/doc/quenlark/manual.html" "$usr/bin/quenlark" ||
  fail "quenlark does not name the installed manual"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$root/lintian.txt" || true
  cat "$root/lintian.txt"
  if grep -q '^E:' "$root/lintian.txt"; then fail "lintian reports errors"; fi
fi
exit $failed
