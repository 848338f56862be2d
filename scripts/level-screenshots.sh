#!/bin/sh
# Pictures of the level from the real game, for the documentation:
#   xvfb-run -a -s "-screen 0 1280x720x24" sh scripts/level-screenshots.sh BUILD_DIR OUT_DIR [SEED]
# Runs the game on a fixed seed, then takes a picture after each key: the start
# room facing its door at the default shadow mode (2), F12 through modes 3, 0
# and 1, back to 2 with F12, normal mapping on (F11), light markers on (F8).
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
seed=${3:-1234}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/quorax" "$work/"
cp -r "$build/assets" "$work/"
printf 'rng_mode 1\nrng_seed %s\n' "$seed" > "$work/settings.cfg"
cd "$work"
./quorax > stdout.txt 2>&1 &
pid=$!
wid=""
for i in $(seq 1 600); do
  wid=$(xdotool search --pid $pid 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no game window" >&2; cat stdout.txt >&2; exit 1; }
# Frames take a few hundred milliseconds on a software rasterizer with every
# room's shadow map rendered: give each key a few frames before the picture.
settle() { sleep "${SETTLE:-4}"; }
shot() { import -window "$wid" "$out/$1.png"; }
key() { xdotool windowfocus "$wid" key "$1"; settle; }

settle
shot level-start
cp "$out/level-start.png" "$out/level-shadows-mode2.png"
key F12; shot level-shadows-mode3
key F12; shot level-shadows-mode0
key F12; shot level-shadows-mode1
key F12
key F11; shot level-normalmap
key F11
key F8; shot level-lights
xdotool windowfocus "$wid" key Escape
wait $pid
grep -E "RNG Seed|Frame" quorax.log | head -5 || true
