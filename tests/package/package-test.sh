#!/usr/bin/env bash
# Checks the game's Debian package as a player's system would see it.
#
#   package-test.sh build SOURCE BUILD DIST
#       ./package.sh into its own Release tree BUILD, the package into DIST; then
#       its name, control fields and contents (dpkg-deb -f, -c)
#   package-test.sh extracted DIST WORK
#       lintian, desktop-file-validate and appstreamcli on it; unpacked into a
#       scratch root (dpkg -x), the game's options, then the game itself under X
#       with HOME in WORK: its files land in the XDG folders, none in the
#       working directory
#   package-test.sh installed DIST WORK
#       as root only (exit 77 otherwise, or when a quorax package is installed
#       already): apt-get install, the game started from the menu entry's Exec
#       line in another folder and ended with Escape, an upgrade to a newer
#       version, apt-get remove; the player's files are unchanged throughout
#
# Without DISPLAY the modes that run the game bring their own Xvfb.
set -euo pipefail

mode=$1
shift

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

say() {
  echo "--- $*"
}

# The package DIST holds (package.sh leaves exactly one).
package_in() {
  local debs=("$1"/quorax_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one quorax_*.deb in $1"
  echo "${debs[0]}"
}

# Files of the folder, listed from it; empty when it holds none.
files_in() {
  (cd "$1" && find . -mindepth 1 | sort)
}

# Runs the game (the command line in the remaining arguments) in the current
# folder, waits for its first frame in LOG, takes a picture of the screen into
# SHOT, presses Escape until it ends and returns its exit code. Console: CONSOLE.
play_and_escape() {
  local log=$1 shot=$2 console=$3
  shift 3
  "$@" >"$console" 2>&1 &
  local pid=$! window="" waited=0
  # Software rendering on a shared machine: the first frame may take a while.
  while ! grep -q "OpenGL Renderer Render()" "$log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { cat "$console"; fail "the game ended before its first frame"; }
    [ $waited -lt 1800 ] || { kill "$pid"; cat "$console"; fail "no first frame in $log after 180 s"; }
    sleep 0.1
    waited=$((waited + 1))
  done
  for _ in $(seq 1 100); do
    window=$(xdotool search --all --pid "$pid" --name QUORAX 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { kill "$pid"; fail "no window of the game"; }
  check_huge_pages "$pid"
  sleep 1
  import -window root "$shot"
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key Escape 2>/dev/null || true
    sleep 1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "Escape did not end the game within 60 s"
  fi
  local status=0
  wait "$pid" || status=$?
  return $status
}

# Where the kernel gives huge pages on request, the game (a Release build) has
# started itself again with glibc's malloc asking for them, and holds some.
check_huge_pages() {
  local pid=$1
  grep -q '\[madvise\]' /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || return 0
  tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^GLIBC_TUNABLES=.*glibc\.malloc\.hugetlb=1' ||
    { kill "$pid"; fail "the game did not start itself again with huge pages asked for"; }
  local huge
  huge=$(awk '/^AnonHugePages:/ { print $2 }' "/proc/$pid/smaps_rollup")
  [ "${huge:-0}" -gt 0 ] || { kill "$pid"; fail "the game holds no huge pages (AnonHugePages ${huge:-none})"; }
}

# The picture shows a scene, not a black or a single-coloured screen.
check_picture() {
  local mean deviation
  mean=$(convert "$1" -colorspace Gray -format '%[fx:mean]' info:)
  deviation=$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.02 && d > 0.02) }' ||
    fail "$1 shows no scene (mean $mean, deviation $deviation)"
}

# The player's files of a first run with HOME, and nothing else written there or in CWD.
check_player_files() {
  local home=$1 cwd=$2
  [ -s "$home/.config/quorax/settings.cfg" ] || fail "no settings in $home/.config/quorax"
  grep -q "^scr_width " "$home/.config/quorax/settings.cfg" || fail "settings.cfg holds no settings"
  grep -q "Ending Rendering" "$home/.local/state/quorax/quorax.log" || fail "the log in $home/.local/state/quorax is not the run's"
  [ -d "$home/.local/share/quorax" ] || fail "the history folder $home/.local/share/quorax was not made"
  local expected
  expected=$(printf '%s\n' ./.config ./.config/quorax ./.config/quorax/settings.cfg ./.local ./.local/share \
    ./.local/share/quorax ./.local/state ./.local/state/quorax ./.local/state/quorax/quorax.log)
  [ "$(files_in "$home")" = "$expected" ] || fail "unexpected files in the home folder: $(files_in "$home")"
  [ -z "$(files_in "$cwd")" ] || fail "the game wrote into its working directory: $(files_in "$cwd")"
}

# Runs the rest of the script under its own X server when there is none.
need_display() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" "$0" "$mode" "$@"
  fi
}

# The game's environment: no XDG variable of the caller may move the player's
# files. A command, not a function, so the game's process id is the one started.
player_env=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u ALSOFT_CONF)

case $mode in
build)
  source=$1 build=$2 dist=$3
  rm -f "$dist"/quorax_*.deb
  "$source/package.sh" "$build" "$dist"
  deb=$(package_in "$dist")
  version=$(sed -n 's/^project(QUORAX VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
  [ -n "$version" ] || fail "no version in CMakeLists.txt"
  say "dpkg-deb -f"
  [ "$(basename "$deb")" = "quorax_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"
  [ "$(dpkg-deb -f "$deb" Package)" = quorax ] || fail "package name"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  # From the binary (dpkg-shlibdeps), with versions, and the font package.
  for needed in 'libc6 (>= ' 'libglfw3 (>= ' 'libglew2.2 (>= ' 'libopenal1 (>= ' 'libsndfile1 (>= ' 'libassimp5 (>= ' fonts-dejavu-core; do
    [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
  done
  say "dpkg-deb -c"
  contents=$(dpkg-deb -c "$deb")
  for path in ./usr/games/quorax ./usr/share/games/quorax/Shader/OpenGL/screen.vs.glsl \
    ./usr/share/games/quorax/textures/skybox/right.jpg ./usr/share/games/quorax/models/nanosuit/nanosuit.obj \
    ./usr/share/games/quorax/sounds/shot.wav ./usr/share/applications/org.example.quorax.desktop \
    ./usr/share/metainfo/org.example.quorax.metainfo.xml ./usr/share/icons/hicolor/48x48/apps/quorax.png \
    ./usr/share/icons/hicolor/128x128/apps/quorax.png ./usr/share/icons/hicolor/256x256/apps/quorax.png \
    ./usr/share/man/man6/quorax.6.gz ./usr/share/doc/quorax/copyright ./usr/share/doc/quorax/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
  done
  grep -Eq '^-rwxr-xr-x root/root .* \./usr/games/quorax$' <<<"$contents" || fail "the game is not an executable of root's"
  # The font is the system's, reached by a relative link.
  grep -Eq '^l.* \./usr/share/games/quorax/fonts/DejaVuSans\.ttf -> \.\./\.\./\.\./fonts/truetype/dejavu/DejaVuSans\.ttf$' \
    <<<"$contents" || fail "the font is not a link to fonts-dejavu-core's file"
  outside=$(awk '{ print $6 }' <<<"$contents" | grep -Ev '^\./(usr/?)?$|^\./usr/(games|share)(/|$)' || true)
  [ -z "$outside" ] || fail "files outside /usr/games and /usr/share: $outside"
  # No build folder leaks into the assets (CMake files, the asset generator).
  ! grep -Eq 'CMake|\.cmake|assetgen|Makefile' <<<"$contents" || fail "build files in the package"
  say "package $deb"
  ;;

extracted)
  dist=$1 work=$2
  need_display "$@"
  deb=$(package_in "$dist")
  rm -rf "$work"
  mkdir -p "$work"
  root="$work/root" home="$work/home" cwd="$work/cwd"
  mkdir -p "$root" "$home" "$cwd"
  dpkg -x "$deb" "$root"

  say "lintian"
  # Errors fail; warnings are printed (the notes of issue 28 say which are left and why).
  lintian_out=$(lintian --allow-root --tag-display-limit=0 "$deb" 2>&1 || true)
  echo "$lintian_out"
  ! grep -q '^E: ' <<<"$lintian_out" || fail "lintian reports errors"
  say "desktop-file-validate"
  desktop-file-validate "$root/usr/share/applications/org.example.quorax.desktop"
  grep -qx 'Categories=Game;ActionGame;' "$root/usr/share/applications/org.example.quorax.desktop" ||
    fail "the menu entry's categories"
  say "appstreamcli validate --no-net"
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.quorax.metainfo.xml"
  for size in 48 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/quorax.png"
    [ "$(identify -format '%wx%h %[channels]' "$icon")" = "${size}x${size} srgba" ] ||
      fail "$icon is $(identify -format '%wx%h %[channels]' "$icon")"
  done
  man --warnings -l "$root/usr/share/man/man6/quorax.6.gz" >/dev/null 2>"$work/man-warnings.txt"
  [ ! -s "$work/man-warnings.txt" ] || { cat "$work/man-warnings.txt"; fail "the manual page has warnings"; }

  # What apt would install with the package: the font its link points to.
  mkdir -p "$root/usr/share/fonts/truetype/dejavu"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$root/usr/share/fonts/truetype/dejavu/"

  game="$root/usr/games/quorax"
  cd "$cwd"
  say "options"
  out=$("${player_env[@]}" HOME="$home" "$game" --version) || fail "--version exited $?"
  [[ "$out" == "QUORAX v2 m$(dpkg-deb -f "$deb" Version) "* ]] || fail "--version printed: $out"
  out=$("${player_env[@]}" HOME="$home" "$game" --help) || fail "--help exited $?"
  [[ "$out" == *"Settings: $home/.config/quorax/settings.cfg"* ]] || fail "--help printed: $out"
  [[ "$out" == *"History:  $home/.local/share/quorax/quorax-history.csv"* ]] || fail "--help printed: $out"
  [[ "$out" == *"Log:      $home/.local/state/quorax/quorax.log"* ]] || fail "--help printed: $out"
  out=$("${player_env[@]}" HOME="$home" XDG_CONFIG_HOME="$work/xdg-config" XDG_STATE_HOME=relative "$game" --help)
  [[ "$out" == *"Settings: $work/xdg-config/quorax/settings.cfg"* ]] || fail "XDG_CONFIG_HOME not followed: $out"
  [[ "$out" == *"Log:      $home/.local/state/quorax/quorax.log"* ]] || fail "a relative XDG_STATE_HOME was not ignored: $out"
  status=0
  "${player_env[@]}" HOME="$home" "$game" --fullscreen >"$work/mistake.out" 2>"$work/mistake.err" || status=$?
  [ $status -eq 2 ] || fail "an unknown option exited $status, not 2"
  grep -q '^Usage: quorax' "$work/mistake.err" || fail "an unknown option printed no usage"
  out=$("${player_env[@]}" HOME="$home" "$game" --history) || fail "--history exited $?"
  [[ "$out" == "No finished games yet ($home/.local/share/quorax/quorax-history.csv is empty or missing)." ]] ||
    fail "--history printed: $out"
  # Options that end at once write nothing anywhere.
  [ -z "$(files_in "$home")$(files_in "$cwd")" ] || fail "an option wrote files: $(files_in "$home") $(files_in "$cwd")"
  [ ! -e "$work/xdg-config" ] || fail "--help made a folder"

  say "the unpacked game, HOME=$home, in $cwd"
  status=0
  play_and_escape "$home/.local/state/quorax/quorax.log" "$work/extracted-game.png" "$work/console.txt" \
    "${player_env[@]}" HOME="$home" "$game" || status=$?
  cat "$work/console.txt"
  [ $status -eq 0 ] || fail "the game exited $status"
  ! grep -q 'ERROR' "$work/console.txt" || fail "the game reported errors"
  check_picture "$work/extracted-game.png"
  check_player_files "$home" "$cwd"
  say "ok"
  ;;

installed)
  dist=$1 work=$2
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package for real needs root (CI runs as root)"
    exit 77
  fi
  if dpkg-query -W -f='${Status}' quorax 2>/dev/null | grep -q "install ok installed"; then
    echo "SKIP: a quorax package is installed already; this test leaves it alone"
    exit 77
  fi
  need_display "$@"
  deb=$(realpath "$(package_in "$dist")")
  rm -rf "$work"
  home="$work/home" cwd="$work/elsewhere"
  mkdir -p "$home" "$cwd"

  say "apt-get install $deb"
  trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quorax >/dev/null 2>&1 || true' EXIT
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb"
  [ -x /usr/games/quorax ] || fail "apt-get installed no /usr/games/quorax"

  desktop=/usr/share/applications/org.example.quorax.desktop
  command_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1 | sed 's/ *%[fFuUdDnNickvm]//g')
  [ -n "$command_line" ] || fail "no Exec line in $desktop"
  read -ra words <<<"$command_line"
  say "the menu entry's command: ${words[*]}, in $cwd, HOME=$home"
  cd "$cwd"
  status=0
  # A desktop session's PATH has /usr/games; root's has not.
  play_and_escape "$home/.local/state/quorax/quorax.log" "$work/installed-game.png" "$work/console.txt" \
    "${player_env[@]}" HOME="$home" PATH="/usr/games:$PATH" "${words[@]}" || status=$?
  cat "$work/console.txt"
  [ $status -eq 0 ] || fail "the game exited $status"
  check_picture "$work/installed-game.png"
  check_player_files "$home" "$cwd"
  before=$(cd "$home" && find . -type f -exec md5sum {} + | sort)

  # A newer package: the same one with a higher version, as an upgrade sees it.
  version=$(dpkg-deb -f "$deb" Version)
  dpkg-deb -R "$deb" "$work/newer"
  sed -i "s/^Version: .*/Version: $version+1/" "$work/newer/DEBIAN/control"
  dpkg-deb -b --root-owner-group "$work/newer" "$work/quorax_newer.deb" >/dev/null
  say "apt-get install a newer package"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$work/quorax_newer.deb"
  [ "$(dpkg-query -W -f='${Version}' quorax)" = "$version+1" ] || fail "the newer package was not installed"
  [ "$(cd "$home" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || fail "the upgrade changed the player's files"

  say "apt-get remove quorax"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quorax
  trap - EXIT
  [ ! -e /usr/games/quorax ] || fail "/usr/games/quorax is still there after the removal"
  [ ! -e /usr/share/games/quorax ] || fail "/usr/share/games/quorax is still there after the removal"
  after=$(cd "$home" && find . -type f -exec md5sum {} + | sort)
  [ "$before" = "$after" ] || fail "the player's files changed with the removal: $after"
  say "ok"
  ;;

*)
  fail "unknown mode $mode"
  ;;
esac
