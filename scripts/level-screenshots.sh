#!/bin/sh
# Pictures of the level from the real game, for the documentation:
#   xvfb-run -a -s "-screen 0 1280x720x24" sh scripts/level-screenshots.sh BUILD_DIR OUT_DIR [SEED]
# Runs the game on a fixed seed, then takes a picture after each key: the start
# room facing its door at the default shadow mode (2), F12 through modes 3, 0
# and 1, back to 2 with F12, normal mapping on (F11), light markers on (F8)
# and off again, then walks through the door into the next room and turns back towards the
# wall beside the door (with the default seed, the wall the room's first target
# throws its shadow on) and takes it in modes 2, 3 and 0.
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
key F8
# The first cursor event only sets the reference point.
xdotool windowfocus "$wid" mousemove_relative -- 1 0; settle
# Walk until the camera report (F6) shows the player WALK units from the start:
# frames are slow and irregular, so a fixed hold time goes anywhere.
position() { xdotool windowfocus "$wid" key F6; sleep 0.3; grep "Camera Parameters" quorax.log | tail -n 1 | awk '{print $4, $8}'; }
start=$(position)
xdotool windowfocus "$wid" keydown w
for i in $(seq 1 100); do
  now=$(position)
  far=$(echo "$start $now" | awk -v d="${WALK:-28}" '{dx=$3-$1; dz=$4-$2; print (dx*dx+dz*dz >= d*d) ? 1 : 0}')
  [ "$far" = 1 ] && break
done
xdotool windowfocus "$wid" keyup w
settle
# 1890 units of cursor movement at 0.075 degrees each: about 142 degrees. The
# pointer stops at the screen's edge, so the turn goes in steps.
for i in 1 2 3 4 5 6; do xdotool windowfocus "$wid" mousemove_relative -- 315 0; sleep 1.5; done
settle; xdotool windowfocus "$wid" key F6; shot level-room
key F12; shot level-room-mode3
key F12; shot level-room-mode0
xdotool windowfocus "$wid" key Escape
wait $pid
grep -E "RNG Seed|Camera Parameters" quorax.log || true
