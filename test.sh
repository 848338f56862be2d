#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs the whole suite (GL tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

build=build-tests
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORAX_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# The GL driver's own allocations are not ours to fix; the file says what is
# suppressed and how the driver's static blocks are kept out of the reports.
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
# intercept_tls_get_addr=0: this compiler's sanitizer runtime takes some of the
# driver's dynamic thread-local blocks for an old glibc layout and reads a bogus
# range from them; the leak check's tracer then dies on exit ("Tracer caught
# signal 11") after a test has passed. It happens by address coincidence, about
# once in several hundred GL processes.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cd "$build"
# -noreset: every GL test process opens and closes the display; without it the
# server resets whenever its last client leaves, and a process that connects
# during the reset fails to open the display.
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" ctest --output-on-failure -j2 --timeout 600 "$@"
