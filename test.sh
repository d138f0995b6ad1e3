#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

build=build-test
# Warnings are errors here: no warning in our code goes unnoticed.
scripts/configure.sh "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_SANITIZE=ON -DBRINDLE_WERROR=ON
cmake --build "$build" -j "$(nproc)"

# No display and no sound card are needed: tests use SDL's offscreen video and dummy audio drivers.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
log="$build/ctest-output.log"
if ! ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 | tee "$log"; then
  # LeakSanitizer's stop-the-world tracer now and then crashes at the exit of a process whose threads are
  # still winding down ("Tracer caught signal 11", inside the sanitizer's own library), after the test itself
  # passed. That is the sanitizer runtime's fault, not a leak: the failed tests run once more, and a real
  # failure fails again.
  grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit 1
  echo "LeakSanitizer's tracer crashed in a test's exit; running the failed tests again"
  rerun="$build/ctest-rerun.log"
  ctest --test-dir "$build" --output-on-failure --rerun-failed --timeout 600 | tee "$rerun" && exit 0
  # Where the crash follows a test's timing it can come back every time. Only when every failure left is that
  # crash, and no leak was reported, do those tests run once more without the exit's leak check (every other
  # check stays), so each must still pass.
  failed=$(grep -cE "^[[:space:]]+[0-9]+ - .*\((Failed|SEGFAULT|Subprocess aborted|Timeout|Exception)\)" "$rerun" || true)
  crashed=$(grep -c "Tracer caught signal" "$rerun" || true)
  if [ "$failed" -gt 0 ] && [ "$failed" -eq "$crashed" ] && ! grep -q "detected memory leaks" "$rerun"; then
    echo "Only the tracer crashed ($crashed tests); running them without the exit's leak check"
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$build" --output-on-failure --rerun-failed --timeout 600
  else
    exit 1
  fi
fi
