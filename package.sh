#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and writes its Debian
# package, dist/quorax_VERSION_ARCH.deb (VERSION from project() in CMakeLists.txt).
#
#   ./package.sh [build folder [dist folder]]   defaults: build-package, dist
set -euo pipefail
cd "$(dirname "$0")"

build=${1:-build-package}
dist=${2:-dist}

./scripts/install-deps.sh

# Its own Release tree, so a sanitizer or test build never ends up in the package.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUORAX_SANITIZE=OFF -DQUORAX_BUILD_TESTS=OFF -DQUORAX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

out="$build/cpack"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$(pwd)/cpack" >/dev/null)
debs=("$out"/quorax_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package.sh: CPack wrote no package (see $out)" >&2
  exit 1
fi
mkdir -p "$dist"
cp "${debs[0]}" "$dist/"
deb="$dist/$(basename "${debs[0]}")"
echo "Package: $deb"
echo "Install: sudo apt-get install ./$deb"
