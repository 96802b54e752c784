#!/usr/bin/env bash
# Builds the Debian package quenlark_<version>_<arch>.deb in build-package/
# (a release build without the tests and benchmarks) and prints its path.
# Usage: scripts/package.sh [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-package"
"$root/scripts/install_packages.sh" >&2
# The hardening flags of a Debian build. The package installs under /usr,
# and the programs name that prefix (the manual's address).
"$root/scripts/build.sh" "$build" -DQUENLARK_BUILD_TESTS=OFF -DQUENLARK_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" -DCMAKE_MODULE_LINKER_FLAGS="-Wl,-z,relro,-z,now" "$@" >&2
rm -f "$build"/quenlark_*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/quenlark_*.deb
