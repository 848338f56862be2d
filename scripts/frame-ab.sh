#!/usr/bin/env bash
# Compares the frame times of two builds on a noisy machine: runs their
# frame_bench one after the other, round after round, and prints each round's
# lines and the ratio of their default frames.
#   scripts/frame-ab.sh BUILD_A BUILD_B [ROUNDS] [MODE]
# BUILD_A and BUILD_B are build folders configured with -DQUORAX_BUILD_BENCH=ON
# (Release); MODE is a frame_bench mode (quick by default, or pace).
set -euo pipefail
a=$(cd "$1" && pwd)/bench/frame
b=$(cd "$2" && pwd)/bench/frame
rounds=${3:-5}
mode=${4:-quick}
for dir in "$a" "$b"; do
  [ -x "$dir/frame_bench" ] || { echo "no frame_bench in $dir" >&2; exit 1; }
done
run() { (cd "$1" && xvfb-run -a -s "-screen 0 1280x720x24" ./frame_bench 40 "$mode"); }
median() { awk '/^defaults|^player.s pace, 10/ { for (i = 1; i <= NF; ++i) if ($i == "median") { print $(i + 1); exit } }'; }
for round in $(seq "$rounds"); do
  first=$(run "$a")
  second=$(run "$b")
  echo "round $round"
  echo "$first" | grep -E "^defaults|^shadows|pace|against|200-room" | sed 's/^/  A /'
  echo "$second" | grep -E "^defaults|^shadows|pace|against|200-room" | sed 's/^/  B /'
  awk -v x="$(echo "$first" | median)" -v y="$(echo "$second" | median)" \
    'BEGIN { printf "  A / B default frame: %.2f\n", x / y }'
done
