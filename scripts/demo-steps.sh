# A short scripted round of QUORAX, played through the real window with xdotool:
# look around, walk through the start plane, shoot, print the statistics, switch
# shadow modes and normal mapping, take screenshots, quit with Escape.
#
# Source this file, then call demo_play GAME SHOT_DIR from the folder the game
# should run in (where it reads settings.cfg and writes quorax.log). Needs an X
# display (DISPLAY) with xdotool and ImageMagick; run.sh brings its own Xvfb and
# the demo test uses the one ctest runs under. Each step returns non-zero when
# the game does not do what the step needs.
#
# Settings (environment):
#   DEMO_SETTLE        seconds to wait after an input before a screenshot (1.5);
#                      frames of the software renderer take a few hundred ms
#   DEMO_START_TIMEOUT seconds to wait for the first frame (60)

DEMO_SETTLE=${DEMO_SETTLE:-1.5}
DEMO_START_TIMEOUT=${DEMO_START_TIMEOUT:-60}

DEMO_PID=""
DEMO_WINDOW=""
DEMO_DIR=""
DEMO_CONSOLE=""
DEMO_EXIT=""

demo_say() {
  echo "demo: $*"
}

demo_running() {
  [ -n "$DEMO_PID" ] && kill -0 "$DEMO_PID" 2>/dev/null
}

# Starts the game in the current folder; its console output goes to SHOT_DIR/console.txt.
demo_start() {
  local game=$1
  DEMO_DIR=$2
  mkdir -p "$DEMO_DIR"
  DEMO_CONSOLE="$DEMO_DIR/console.txt"
  rm -f quorax.log
  "$game" >"$DEMO_CONSOLE" 2>&1 &
  DEMO_PID=$!
  demo_say "started $game (pid $DEMO_PID) in $(pwd)"
}

# Waits until the window exists and the frame loop runs, then gives the window
# the keyboard (there is no window manager to do it).
demo_wait_for_window() {
  local tries=$((DEMO_START_TIMEOUT * 10))
  DEMO_WINDOW=""
  for _ in $(seq 1 "$tries"); do
    if ! demo_running; then
      demo_say "the game ended before its first frame:"
      cat "$DEMO_CONSOLE"
      return 1
    fi
    DEMO_WINDOW=$(xdotool search --all --pid "$DEMO_PID" --name QUORAX 2>/dev/null | head -n 1)
    if [ -n "$DEMO_WINDOW" ] && grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null; then
      xdotool windowfocus "$DEMO_WINDOW" 2>/dev/null
      sleep "$DEMO_SETTLE"
      demo_say "window $DEMO_WINDOW: $(xdotool getwindowname "$DEMO_WINDOW")"
      return 0
    fi
    sleep 0.1
  done
  demo_say "no window after ${DEMO_START_TIMEOUT} s"
  return 1
}

# Saves a picture of the game window as SHOT_DIR/NAME.png.
demo_screenshot() {
  local file="$DEMO_DIR/$1.png"
  sleep "$DEMO_SETTLE"
  demo_running || return 1
  import -window "$DEMO_WINDOW" "$file" || return 1
  demo_say "screenshot $file"
}

# Turns right, takes a picture, and turns back to face the door again. The first
# cursor event after start-up only sets the reference point, so a one-pixel
# nudge goes first.
demo_look_around() {
  demo_say "looking around"
  xdotool mousemove_relative -- 1 0
  sleep 0.3
  local step
  for step in 1 2 3 4; do
    xdotool mousemove_relative -- 150 0
    sleep 0.1
  done
  demo_screenshot look-right || return 1
  for step in 1 2 3 4; do
    xdotool mousemove_relative -- -150 0
    sleep 0.1
  done
}

# Holds W until the game has started (the console shows "Here you go!"), at most
# MAX seconds, then a little longer.
demo_walk() {
  local max=${1:-4}
  demo_say "walking forward"
  xdotool keydown w
  local started=1
  for _ in $(seq 1 $((max * 10))); do
    if grep -q "Here you go!" "$DEMO_CONSOLE"; then
      started=0
      break
    fi
    sleep 0.1
  done
  sleep 0.3
  xdotool keyup w
  if [ $started -ne 0 ]; then
    demo_say "no \"Here you go!\" after ${max} s of walking"
    return 1
  fi
  demo_say "crossed the start plane"
}

demo_shoot() {
  demo_say "shooting"
  xdotool click 1
  sleep 0.3
}

# F3: the game prints its statistics line; waits until it shows.
demo_print_stats() {
  demo_say "F3: statistics"
  xdotool key F3
  for _ in $(seq 1 50); do
    grep -q "^Game Stats " "$DEMO_CONSOLE" && return 0
    sleep 0.1
  done
  demo_say "no statistics line after F3"
  return 1
}

# F12 cycles the shadow modes 0 to 3; from the start mode 2 one press shows the
# shadow map debug view, three more come back to soft shadows.
demo_toggle_shadows() {
  demo_say "F12: shadow map debug view"
  xdotool key F12
  demo_screenshot shadow-debug || return 1
  demo_say "F12 x3: back to soft shadows"
  xdotool key F12
  sleep 0.2
  xdotool key F12
  sleep 0.2
  xdotool key F12
}

demo_toggle_normal_mapping() {
  demo_say "F11: normal mapping on"
  xdotool key F11
  demo_screenshot normal-mapping
}

# Escape, pressed again until the game has ended; DEMO_EXIT is its exit code.
demo_quit() {
  demo_say "Escape"
  for _ in $(seq 1 40); do
    demo_running || break
    xdotool windowfocus "$DEMO_WINDOW" key Escape 2>/dev/null
    sleep 0.5
  done
  if demo_running; then
    demo_say "the game did not end on Escape; stopping it"
    kill "$DEMO_PID" 2>/dev/null
  fi
  DEMO_EXIT=0
  wait "$DEMO_PID" || DEMO_EXIT=$?
  demo_say "the game ended with exit code $DEMO_EXIT"
}

# The last statistics line the game printed.
demo_statistics_line() {
  grep "^Game Stats " "$DEMO_CONSOLE" | tail -n 1
}

# The whole round. Returns 0 when every step worked and the game ended with 0.
demo_play() {
  local game=$1 dir=$2 failed=0
  demo_start "$game" "$dir"
  if demo_wait_for_window; then
    demo_screenshot start || failed=1
    demo_look_around || failed=1
    demo_walk 4 || failed=1
    demo_shoot
    demo_shoot
    demo_print_stats || failed=1
    demo_toggle_shadows || failed=1
    demo_toggle_normal_mapping || failed=1
    demo_quit
  else
    failed=1
    demo_running && kill "$DEMO_PID" 2>/dev/null
    wait "$DEMO_PID" 2>/dev/null
    DEMO_EXIT=1
  fi
  echo "---- game console ----"
  cat "$DEMO_CONSOLE"
  echo "----------------------"
  [ "$DEMO_EXIT" = 0 ] || failed=1
  return $failed
}
