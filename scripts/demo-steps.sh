# shellcheck shell=bash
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
#   DEMO_START_TIMEOUT seconds to wait for the first frame (60)
#   DEMO_FRAME_TIMEOUT seconds to wait for one frame (30); the software renderer
#                      takes from a tenth of a second to over a second per frame
#   DEMO_TOTAL_TIMEOUT seconds the whole round may take (240): past it the game is
#                      stopped, every step still to come fails at once, and the
#                      round ends within a few seconds

DEMO_START_TIMEOUT=${DEMO_START_TIMEOUT:-60}
DEMO_FRAME_TIMEOUT=${DEMO_FRAME_TIMEOUT:-30}
DEMO_TOTAL_TIMEOUT=${DEMO_TOTAL_TIMEOUT:-240}

DEMO_PID=""
DEMO_WINDOW=""
DEMO_DIR=""
DEMO_CONSOLE=""
DEMO_EXIT=""
DEMO_TURN_STEP=300
DEMO_WATCHDOG=""

demo_say() {
  echo "demo [${SECONDS}s]: $*"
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
  (
    sleep "$DEMO_TOTAL_TIMEOUT"
    demo_say "the round took over ${DEMO_TOTAL_TIMEOUT} s: stopping the game"
    kill "$DEMO_PID" 2>/dev/null
  ) &
  DEMO_WATCHDOG=$!
}

demo_camera_reports() {
  local count
  count=$(grep -c "Camera Parameters:" quorax.log 2>/dev/null)
  echo "${count:-0}"
}

# Returns once the game has drawn a whole frame after every input sent so far
# (or, with COUNT 1, once it has taken in those inputs). F6 is handled in the
# event polling that ends a frame and logs the camera, so the report showing up
# marks the end of a frame; the second marks a frame drawn entirely after the
# inputs.
demo_wait_frames() {
  local count=${1:-2} before
  for _ in $(seq 1 "$count"); do
    before=$(demo_camera_reports)
    xdotool key F6
    for _ in $(seq 1 $((DEMO_FRAME_TIMEOUT * 10))); do
      [ "$(demo_camera_reports)" -gt "$before" ] && break
      demo_running || return 1
      sleep 0.1
    done
    if [ "$(demo_camera_reports)" -le "$before" ]; then
      demo_say "no frame within ${DEMO_FRAME_TIMEOUT} s"
      return 1
    fi
  done
}

# Turns by PIXELS of mouse movement to the right (negative: left); 0.075 degrees
# a pixel. The pointer stops at the window's edge until the game takes in the
# motion and puts it back in the middle, so the turn goes in steps of less than
# half the window's width, each taken in before the next.
demo_turn() {
  local left=$1 step
  while [ "$left" -ne 0 ]; do
    step=$left
    [ "$step" -gt "$DEMO_TURN_STEP" ] && step=$DEMO_TURN_STEP
    [ "$step" -lt "-$DEMO_TURN_STEP" ] && step=-$DEMO_TURN_STEP
    xdotool mousemove_relative -- "$step" 0
    left=$((left - step))
    demo_wait_frames 1 || return 1
  done
}

# Waits until the window exists and the frame loop runs, then gives the window
# the keyboard (there is no window manager to do it). The pointer goes to the
# window's middle as soon as the window shows, before the game captures it:
# the game's reference point for mouse look is that middle, and a pointer left
# elsewhere would turn the view at the first move. The first cursor event only
# sets the reference point, so a one-pixel nudge goes first; the view may turn
# by that one pixel or not.
demo_wait_for_window() {
  local tries=$((DEMO_START_TIMEOUT * 10)) WIDTH=0 HEIGHT=0
  DEMO_WINDOW=""
  for _ in $(seq 1 "$tries"); do
    if ! demo_running; then
      demo_say "the game ended before its first frame:"
      cat "$DEMO_CONSOLE"
      return 1
    fi
    if [ -z "$DEMO_WINDOW" ]; then
      DEMO_WINDOW=$(xdotool search --all --pid "$DEMO_PID" --name QUORAX 2>/dev/null | head -n 1)
      if [ -n "$DEMO_WINDOW" ]; then
        eval "$(xdotool getwindowgeometry --shell "$DEMO_WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"
        xdotool mousemove --window "$DEMO_WINDOW" $((WIDTH / 2)) $((HEIGHT / 2))
        [ "$WIDTH" -gt 200 ] && DEMO_TURN_STEP=$((WIDTH / 2 - 40))
      fi
    fi
    if [ -n "$DEMO_WINDOW" ] && grep -q "OpenGL Renderer Render()" quorax.log 2>/dev/null; then
      xdotool windowfocus "$DEMO_WINDOW" 2>/dev/null
      xdotool mousemove_relative -- 1 0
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
  demo_wait_frames || return 1
  import -window "$DEMO_WINDOW" "$file" || return 1
  demo_say "screenshot $file"
}

# Turns right by 45 degrees, takes a picture, and turns back to face the door
# again.
demo_look_around() {
  demo_say "looking around"
  demo_turn 600 || return 1
  demo_screenshot look-right || return 1
  demo_turn -600
}

# Holds W until the game has started (the console shows "Here you go!"). Each
# frame moves the player by the time the previous frame took, so on a slow
# renderer the player may go on into the next room.
demo_walk() {
  demo_say "walking forward"
  xdotool keydown w
  local started=1
  for _ in $(seq 1 $((DEMO_FRAME_TIMEOUT * 10))); do
    if grep -q "Here you go!" "$DEMO_CONSOLE"; then
      started=0
      break
    fi
    demo_running || break
    sleep 0.1
  done
  xdotool keyup w
  if [ $started -ne 0 ]; then
    demo_say "no \"Here you go!\" after ${DEMO_FRAME_TIMEOUT} s of walking"
    return 1
  fi
  demo_say "crossed the start plane"
}

# Half a turn, to look back into the room just walked through rather than at
# the wall ahead.
demo_turn_around() {
  demo_say "turning around"
  demo_turn 2400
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
  for _ in $(seq 1 $((DEMO_FRAME_TIMEOUT * 10))); do
    grep -q "^Game Stats " "$DEMO_CONSOLE" && return 0
    demo_running || break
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
  demo_stop_watchdog
}

demo_stop_watchdog() {
  if [ -n "$DEMO_WATCHDOG" ]; then
    pkill -P "$DEMO_WATCHDOG" sleep 2>/dev/null
    kill "$DEMO_WATCHDOG" 2>/dev/null
  fi
  DEMO_WATCHDOG=""
}

# The whole round. Returns 0 when every step worked and the game ended with 0.
demo_play() {
  local game=$1 dir=$2 failed=0
  demo_start "$game" "$dir"
  if demo_wait_for_window; then
    demo_screenshot start || failed=1
    demo_look_around || failed=1
    demo_walk || failed=1
    demo_turn_around || failed=1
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
    demo_stop_watchdog
    DEMO_EXIT=1
  fi
  echo "---- game console ----"
  cat "$DEMO_CONSOLE"
  echo "----------------------"
  [ "$DEMO_EXIT" = 0 ] || failed=1
  return $failed
}
