#!/usr/bin/env bash
# Renews the README's pictures: plays the demo round on the floor of seed 1 (the
# floor of docs/floorplan.png) under Xvfb and keeps two of its screenshots, and
# redraws the floor plan. Run it after changes that alter what the game shows.
# How far the walk goes depends on the frame times, so the second picture
# varies from run to run: look at it before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target quorax floorplan

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'rng_mode 1\nrng_seed 1\n' >"$work/settings.cfg"
(cd "$work" && xvfb-run -a -s "-screen 0 1280x720x24" \
  bash -c ". '$root/scripts/demo-steps.sh' && demo_play '$root/build/quorax' shots")

mkdir -p docs/screenshots
cp "$work/shots/start.png" docs/screenshots/start-room.png
cp "$work/shots/normal-mapping.png" docs/screenshots/looking-back.png
./build/tools/floorplan/floorplan 1 --png docs/floorplan.png
echo "Updated docs/screenshots/start-room.png, docs/screenshots/looking-back.png and docs/floorplan.png"
