#!/usr/bin/env bash
# Installs every Debian package the build, the game, the tests, the tools and
# the game's own package (./package.sh) need.
# A quick no-op when everything is already there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config git
  libglfw3-dev libglew-dev libassimp-dev libbullet-dev libstb-dev libglm-dev libmeshoptimizer-dev
  libopenal-dev libsndfile1-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libglx-mesa0 libgl-dev mesa-utils
  xvfb xauth xdotool x11-apps imagemagick strace
  fonts-dejavu-core tesseract-ocr
  clang libclang-rt-14-dev
  dpkg-dev fakeroot lintian desktop-file-utils appstream
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
