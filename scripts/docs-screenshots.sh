#!/usr/bin/env bash
# Renews the README's pictures under Xvfb, each from the real game or renderer:
#  - start-room.png and looking-back.png from the demo round on the floor of
#    seed 1 (the floor of docs/floorplan.png), and the floor plan itself;
#  - the level pictures (level-*.png, seed 1234) with scripts/level-screenshots.sh,
#    among them level-room.png, a room with a target and its shadow;
#  - hud-play.png (seed 1) with bench/hud's hud_screenshots, and hud-finish.png
#    (seed 1, a completed game faster than the best before it) with way_screenshots;
#  - render-scale-*.png: the start room of seed 1234 at rnd_scale 1, 0.5, 0.25;
#  - menu-main.png, menu-settings.png, menu-bests.png with scripts/menu-screenshots.sh;
#  - docs/assets-contact-sheet.png, the generated textures and models.
# Run it after changes that alter what the game shows. How far the walks go
# depends on the frame times, so looking-back.png and level-room.png vary from
# run to run: look at them before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
shots=docs/screenshots

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORAX_BUILD_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)" --target quorax floorplan hud_screenshots way_screenshots quorax_contact_sheet

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$shots"

printf 'rng_mode 1\nrng_seed 1\n' >"$work/settings.cfg"
(cd "$work" && xvfb-run -a -s "-screen 0 1280x720x24" \
  bash -c ". '$root/scripts/demo-steps.sh' && demo_play '$root/build/quorax' shots")
cp "$work/shots/start.png" "$shots/start-room.png"
cp "$work/shots/normal-mapping.png" "$shots/looking-back.png"
./build/tools/floorplan/floorplan 1 --png docs/floorplan.png

xvfb-run -a -s "-screen 0 1280x720x24" sh scripts/level-screenshots.sh build "$shots"

mkdir -p "$work/hud"
(cd "$work/hud" && xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/bench/hud/hud_screenshots" "$root/$shots")
# The finish panel as a player sees it after a whole game that beat the best.
mkdir -p "$work/way/shots"
(cd "$work/way" && xvfb-run -a -s "-screen 0 1600x1000x24" "$root/build/bench/hud/way_screenshots" "$work/way/shots")
cp "$work/way/shots/way-finish-faster.png" "$shots/hud-finish.png"

mkdir -p "$work/menu"
xvfb-run -a -s "-screen 0 1280x720x24" sh scripts/menu-screenshots.sh build "$work/menu"
cp "$work/menu/menu-main.png" "$work/menu/menu-settings.png" "$work/menu/menu-bests.png" "$shots/"

# The start room at three render scales: the game itself, HUD and all, a few
# seconds after its first frame.
for scale in 1.0 0.5 0.25; do
  folder="$work/scale-$scale"
  mkdir -p "$folder"
  cp build/quorax "$folder/"
  cp -r build/assets "$folder/"
  printf 'rng_mode 1\nrng_seed 1234\nrnd_scale %s\n' "$scale" >"$folder/settings.cfg"
  (cd "$folder" && xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
    ./quorax >stdout.txt 2>&1 &
    pid=$!
    for i in $(seq 1 600); do
      grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null && break
      sleep 0.1
    done
    sleep "${SETTLE:-4}"
    import -window root shot.png
    wid=$(xdotool search --pid $pid | head -n 1)
    xdotool windowfocus "$wid" key Escape
    wait $pid')
  cp "$folder/shot.png" "$shots/render-scale-$scale.png"
done
echo "Updated the pictures in $shots, docs/floorplan.png and docs/assets-contact-sheet.png"
