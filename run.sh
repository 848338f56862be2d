#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it with the
# repository root as working directory, where settings.cfg and quorax.log live.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORAX_BUILD_TESTS=OFF -DQUORAX_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quorax

echo "Settings: $root/settings.cfg"
echo "Log:      $root/quorax.log"
status=0
./build/quorax || status=$?
echo "Settings: $root/settings.cfg"
echo "Log:      $root/quorax.log"
exit $status
