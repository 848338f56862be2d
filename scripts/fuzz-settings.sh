#!/usr/bin/env bash
# Builds the settings fuzzer and runs it over whole settings files: the settings
# reader's run of scripts/fuzz-files.sh, which says what it builds and reports.
#
#   scripts/fuzz-settings.sh [seconds|-runs=N] [further libFuzzer options]
exec "$(dirname "$0")/fuzz-files.sh" settings "$@"
