#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it with the
# repository root as working directory, where settings.cfg and quorax.log live.
# Without a display it plays a short scripted round under Xvfb instead and
# leaves screenshots in screenshots/.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUORAX_BUILD_TESTS=OFF -DQUORAX_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quorax

print_paths() {
  echo "Settings: $root/settings.cfg"
  echo "Log:      $root/quorax.log"
}

# A setting from settings.cfg, or the default when the file or the line is missing.
setting() {
  local value=""
  [ -f settings.cfg ] && value=$(awk -v key="$1" '$1 == key { v = $2 } END { print v }' settings.cfg)
  [[ "$value" =~ ^[0-9]+$ ]] && [ "$value" -gt 0 ] || value=$2
  echo "$value"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are not set): playing a short demo under Xvfb."
  print_paths
  # The virtual screen fits the window; no window manager moves it from the corner.
  screen="$(setting scr_width 1280)x$(setting scr_height 720)x24"
  rm -f screenshots/*.png screenshots/console.txt
  status=0
  # The round stops itself after DEMO_TOTAL_TIMEOUT (240 s); the outer limit only catches a hang.
  timeout 300 xvfb-run -a -s "-screen 0 $screen" \
    bash -c '. scripts/demo-steps.sh && demo_play ./build/quorax screenshots' || status=$?
  stats=$(grep '^Game Stats ' screenshots/console.txt 2>/dev/null | tail -n 1 || true)
  echo "Statistics: ${stats:-none printed}"
  echo "Screenshots:"
  ls -1 "$root"/screenshots/*.png 2>/dev/null || echo "  none"
  print_paths
  exit $status
fi

print_paths
status=0
./build/quorax || status=$?
print_paths
exit $status
