#!/usr/bin/env bash
# Builds the fuzzer of one of the game's file readers (clang, libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs it over whole files.
#
#   scripts/fuzz-files.sh settings|history|replay [seconds|-runs=N] [further libFuzzer options]
#
# Default: 60 seconds. Exits non-zero on any crash, sanitizer report, leak,
# timeout or broken property (the fuzzer's own "... fuzzer:" line says which).
# The binary, the corpus it grows, its log and any failing input go to
# $QUORAX_FUZZ_BUILD_DIR (default: build-fuzz/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUORAX_FUZZ_BUILD_DIR:-$root/build-fuzz}

kind=${1:-}
dict=()
case "$kind" in
  settings)
    # The settings code is the whole config folder and the file reader it uses.
    sources=("$root/fuzz/SettingsFuzzer.cpp" "$root"/src/config/*.cpp "$root/src/tools/FileRead.cpp")
    dict=(-dict="$root/fuzz/settings.dict")
    ;;
  history) sources=("$root/fuzz/HistoryFuzzer.cpp" "$root/src/game/GameHistory.cpp" "$root/src/tools/FileRead.cpp") ;;
  replay) sources=("$root/fuzz/ReplayFuzzer.cpp" "$root/src/world/Replay.cpp" "$root/src/tools/FileRead.cpp") ;;
  *)
    echo "usage: $0 settings|history|replay [seconds|-runs=N] [libFuzzer options]" >&2
    exit 2
    ;;
esac
shift
limit=${1:-60}
[ $# -gt 0 ] && shift
case "$limit" in
  -runs=[0-9]*) budget=("$limit") ;;
  '' | *[!0-9]*)
    echo "usage: $0 $kind [seconds|-runs=N] [libFuzzer options]" >&2
    exit 2
    ;;
  *) budget=(-max_total_time="$limit") ;;
esac

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found; scripts/install-deps.sh installs it" >&2
  exit 2
fi

headers=("$root"/src/config/*.h "$root/src/game/GameHistory.h" "$root/src/world/Replay.h" "$root/src/tools/FileRead.h")
binary=$build/${kind}_fuzzer
mkdir -p "$build/$kind-findings"

stale=0
if [ ! -x "$binary" ]; then
  stale=1
else
  for file in "${sources[@]}" "${headers[@]}" "$0"; do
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

# New inputs go to the build tree, from scratch each run; the committed seeds are only read.
rm -rf "$build/$kind-corpus"
mkdir -p "$build/$kind-corpus"
log=$build/$kind-fuzz.log
status=0
# The fuzzers write their files in the working directory.
(cd "$build" && "$binary" "${budget[@]}" -max_len=65536 -timeout=25 -print_final_stats=1 \
  "${dict[@]}" -artifact_prefix="$build/$kind-findings/" "$@" \
  "$build/$kind-corpus" "$root/fuzz/corpus/$kind") >"$log" 2>&1 || status=$?
rm -f "$build"/history-fuzz-*.csv

executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ -z "$executed" ]; then
  executed=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)
fi

if [ "$status" -ne 0 ] || grep -qE "^(==[0-9]+==ERROR|SUMMARY: |.*runtime error:|$kind fuzzer: )" "$log"; then
  tail -n 60 "$log"
  echo "$kind fuzzer: FINDING after ${executed:-?} inputs (exit $status); full log: $log"
  ls "$build/$kind-findings" 2>/dev/null | sed "s/^/  failing input: $kind-findings\//"
  [ "$status" -ne 0 ] || status=1
  exit "$status"
fi
grep -E '^(INFO: seed corpus|Done )' "$log" || true
echo "$kind fuzzer: ${executed:-?} inputs executed, no finding (log: $log)"
