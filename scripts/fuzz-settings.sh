#!/usr/bin/env bash
# Builds the settings fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs it over whole settings files.
#
#   scripts/fuzz-settings.sh [seconds|-runs=N] [further libFuzzer options]
#
# Default: 60 seconds. Prints the number of inputs executed at the end and exits non-zero on
# any crash, sanitizer report, leak, timeout or broken saved file. The binary, the corpus it
# grows, its log and any failing input go to $QUORAX_FUZZ_BUILD_DIR (default: build-fuzz/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORAX_FUZZ_BUILD_DIR:-$root/build-fuzz}

limit=${1:-60}
[ $# -gt 0 ] && shift
case "$limit" in
  -runs=[0-9]*) budget=("$limit") ;;
  '' | *[!0-9]*)
    echo "usage: $0 [seconds|-runs=N] [libFuzzer options]" >&2
    exit 2
    ;;
  *) budget=(-max_total_time="$limit") ;;
esac

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found; scripts/install-deps.sh installs it" >&2
  exit 2
fi

# The settings code is the whole config folder and the file reader it uses.
sources=("$root/fuzz/SettingsFuzzer.cpp" "$root"/src/config/*.cpp "$root/src/tools/FileRead.cpp")
inputs=("${sources[@]}" "$root"/src/config/*.h "$root/src/tools/FileRead.h" "$0")
binary=$build/settings_fuzzer
mkdir -p "$build/settings-corpus" "$build/settings-findings"

stale=0
if [ ! -x "$binary" ]; then
  stale=1
else
  for file in "${inputs[@]}"; do
    [ "$file" -nt "$binary" ] && stale=1
  done
fi
if [ "$stale" -eq 1 ]; then
  echo "building $binary"
  clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" "${sources[@]}" -o "$binary.part"
  mv "$binary.part" "$binary"
fi

# New inputs go to the build tree, from scratch each run so a run replays only the seeds and
# the corpus stays small; the committed seeds are only read.
rm -rf "$build/settings-corpus"
mkdir -p "$build/settings-corpus"
log=$build/settings-fuzz.log
status=0
"$binary" "${budget[@]}" -max_len=65536 -timeout=25 -print_final_stats=1 \
  -dict="$root/fuzz/settings.dict" -artifact_prefix="$build/settings-findings/" "$@" \
  "$build/settings-corpus" "$root/fuzz/corpus/settings" >"$log" 2>&1 || status=$?

executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ -z "$executed" ]; then
  executed=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
fi

if [ "$status" -ne 0 ] || grep -qE '^(==[0-9]+==ERROR|SUMMARY: |.*runtime error:|settings fuzzer: )' "$log"; then
  tail -n 60 "$log"
  echo "settings fuzzer: FINDING after ${executed:-?} inputs (exit $status); full log: $log"
  ls "$build/settings-findings" 2>/dev/null | sed 's/^/  failing input: settings-findings\//'
  [ "$status" -ne 0 ] || status=1
  exit "$status"
fi
grep -E '^(INFO: seed corpus|Done )' "$log" || true
echo "settings fuzzer: ${executed:-?} inputs executed, no finding (log: $log)"
