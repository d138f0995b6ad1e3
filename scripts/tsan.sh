#!/usr/bin/env bash
# Builds with ThreadSanitizer and runs the tests of the threaded parts: the sound (mixer thread, background
# decoding), the loading screens (their worker thread) and every display test (the render stand-in, which
# any thread may call). Races inside Mesa's own threads are not ours: tests/tsan.supp names only Mesa's
# libraries. A report in our code fails its test (ThreadSanitizer's exit code).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build-tsan
# The build itself draws the contact sheets through the render stand-in, so the suppressions apply there too.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp ${TSAN_OPTIONS:-}"
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_TSAN=ON
cmake --build "$build" -j "$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 \
  -R '^(ManualMixer|Sound[A-Za-z]*|EngineSound|GUIGameLoadingWindowTest|GUIGameLogicLoadingWindow[A-Za-z]*)\.' || status=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 -L display || status=1
exit $status
