#!/bin/sh
# Takes the pictures of the menu's pages in the real game on seed 1, with a
# small made-up history so the personal bests page has something to show:
#
#   xvfb-run -a -s "-screen 0 1280x720x24" sh scripts/menu-screenshots.sh BUILD OUT
#
# writes OUT/menu-main.png, menu-settings.png, menu-seed.png, menu-bests.png
# and menu-controls.png. Needs xdotool and ImageMagick.
set -eu

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"

printf 'rng_mode 1\nrng_seed 1\nscr_width 1280\nscr_height 720\n' >settings.cfg
cat >quorax-history.csv <<'EOF'
date,seed,rooms,hits,shots,targets_hit,targets,completed,time,reset
2026-12-16 20:14:09,1,21,20,31,20,20,1,61.204118,0
2026-12-17 18:02:47,1,21,20,24,20,20,1,48.512345,0
2026-12-17 18:40:11,1234,11,7,12,7,7,1,39.870021,0
2026-12-17 19:05:33,777,15,9,15,9,12,0,57.002310,0
2026-12-18 08:31:56,1,21,20,26,20,20,1,44.018772,1
EOF

"$build/quorax" >console.txt 2>&1 &
game=$!

# The window and the first frame.
tries=0
until grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -lt 600 ] || { echo "menu-screenshots: the game showed no frame" >&2; exit 1; }
  kill -0 "$game" 2>/dev/null || { echo "menu-screenshots: the game ended" >&2; cat console.txt >&2; exit 1; }
  sleep 0.1
done
wid=$(xdotool search --pid "$game" | head -n 1)
key() { xdotool windowfocus "$wid" key "$@"; sleep 1; }
shot() { import -window "$wid" "$out/$1"; }

# Opening the menu always selects its first item: each page is reached from there.
page() {
  key Tab
  opened=$((opened + 1))
  tries=0
  until [ "$(grep -c "Menu opened" quorax.log)" -ge "$opened" ]; do
    tries=$((tries + 1)); [ "$tries" -lt 300 ] || exit 1; sleep 0.1
  done
  sleep 1
  [ $# -eq 0 ] || key "$@"
}
opened=0

sleep 3
page
shot menu-main.png
key Tab
page Down Down Down Return
shot menu-settings.png
key Escape Tab
page Down Down Return 4 2 4 2
shot menu-seed.png
key Escape Tab
page Down Down Down Down Return
shot menu-bests.png
key Escape Tab
page Down Down Down Down Down Return
shot menu-controls.png
key Escape Tab Escape
wait "$game" || true
echo "menu-screenshots: pages in $out"
