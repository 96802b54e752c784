#!/usr/bin/env bash
# Builds and runs the whole test suite twice: in the normal build and in the
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install_packages.sh"
werror=OFF
if [[ "${CI:-}" == true ]]; then werror=ON; fi
jobs="$(nproc)"
# A crashing window test reports at once instead of waiting on a debugger.
export LC_ALL=C QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

"$root/scripts/build.sh" "$root/build" -DQUENLARK_WERROR=$werror
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The tests of the windows once more on a real X server, one at a time so
# that no test takes another's keyboard focus.
xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb \
  ctest --test-dir "$root/build" -L app --output-on-failure -j 1

# The menu entry and the AppStream metadata as the desktop reads them.
desktop-file-validate "$root/data/quenlark.desktop"
appstreamcli validate --no-net "$root/build/packaging/org.quenlark.Quenlark.metainfo.xml"

# The Debian package, unpacked into a temporary root and run from there.
deb="$("$root/scripts/package.sh" -DQUENLARK_WERROR=$werror)"
"$root/tests/install/package_test.sh" "$deb"

# A CI machine's disk may be nearly full: the builds already checked make
# room for the sanitizer build, the largest of all.
if [[ "${CI:-}" == true ]]; then
  cmake --build "$root/build" --target clean
  cmake --build "$root/build-package" --target clean
fi

"$root/scripts/build.sh" "$root/build-asan" -DQUENLARK_WERROR=$werror -DQUENLARK_SANITIZE=ON
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# Every fuzz target builds and stays clean on a short run over its seeds.
"$root/scripts/fuzz_smoke.sh" 30
