#!/usr/bin/env bash
# The game's folders include one another one way only: app wires everything,
# render draws the level, the game's state and the HUD, and nothing below render
# includes render or app. Linking alone would miss an upward include of a
# header that only declares things, so every #include "folder/..." of src/ is
# held against the folders its own folder may use.
#   include-layers.sh SRC_DIR
set -euo pipefail
src=$1

# What each folder may include besides itself ("oru" is the in-house libraries,
# "quorax" the build's generated headers).
declare -A may=(
  [tools]="quorax oru"
  [config]="tools oru"
  [resources]="config tools oru"
  [collision]="config tools oru"
  [game]="collision config tools oru"
  [level]="collision resources config tools oru"
  [world]="level game collision resources config tools oru"
  [hud]="world game collision config tools oru"
  [audio]="game collision config tools oru"
  [render]="audio hud world level game collision resources config tools oru"
  [app]="render audio hud world level game collision resources config tools oru quorax"
)

failures=0
for folder in "${!may[@]}"; do
  [ -d "$src/$folder" ] || { echo "no folder $src/$folder" >&2; failures=$((failures + 1)); continue; }
  allowed=" $folder ${may[$folder]} "
  pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)/'
  while IFS=: read -r file line text; do
    [[ "$text" =~ $pattern ]]
    target=${BASH_REMATCH[1]}
    if [[ "$allowed" != *" $target "* ]]; then
      echo "$file:$line: $folder includes $target: $text" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src/$folder" --include='*.h' --include='*.cpp' || true)
done
# A new folder must say what it may include.
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  [ -n "${may[$folder]+set}" ] || { echo "src/$folder is not in the list of layers" >&2; failures=$((failures + 1)); }
done
if [ "$failures" -ne 0 ]; then
  echo "$failures include(s) against the layers" >&2
  exit 1
fi
echo "every include of src/ follows the layers"
