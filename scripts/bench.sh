#!/usr/bin/env bash
# Builds an optimised engine and its default data and runs the frame-cost benchmark (tools/bench): the
# main-menu scene drawn by the engine's own frame loop, paced to 60 frames per second, 3 runs of 10 s.
# It draws in an Xvfb window (800 x 600 in a 1024 x 768 screen) when Xvfb is installed, else with SDL's
# offscreen driver; sound goes to SDL's dummy driver. Arguments go to the benchmark (--runs N, --seconds S,
# --scene menu, --scene game: the program's start with v_vsync 1 and 0, see tools/bench). --all (or
# --scene level) prints instead the game's whole table (tools/bench/LevelBench.cpp): start to the first
# frame and to the menu, level load, main menu and idle level paced and unpaced, the board logic's share,
# peak memory, each against its target; it takes --runs N and --seconds S too. --compare COMMIT [--runs N]
# compares the start up to the first frame and its phases (tools/bench/StartBench.cpp) of this tree with
# COMMIT's: both built alike (COMMIT's sources taken from git, with this tree's benchmark programs), run by
# turns, N runs each (9 unless given), on one display server kept for every run. Set LP_NUM_THREADS to try
# another thread count of Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

build=build-bench
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_SANITIZE=OFF -DBRINDLE_TESTS=OFF)
scripts/configure.sh "$build" "${options[@]}"
cmake --build "$build" --target bench levelbench startbench brindlemoor gamedata -j "$(nproc)"

export SDL_AUDIODRIVER=dummy BRINDLE_FORCE_FOCUS=1
if [ "${1:-}" = "--compare" ]; then
  [ $# -ge 2 ] || { echo "usage: scripts/bench.sh --compare COMMIT [--runs N]" >&2; exit 2; }
  commit=$(git rev-parse --verify --short "$2^{commit}")
  # The other tree's own sources, with this tree's benchmark programs, so both measure alike.
  other=build-compare/$commit
  if [ ! -d "$other/src" ]; then
    mkdir -p "$other/src"
    git archive "$commit" | tar -x -C "$other/src"
  fi
  # The benchmark programs, and the one header of the machine player's they use that an older tree may lack.
  cp tools/bench/* "$other/src/tools/bench/"
  cp tools/machineplayer/PumpAndTick.h "$other/src/tools/machineplayer/"
  BRINDLE_SOURCE="$other/src" scripts/configure.sh "$other/build" "${options[@]}"
  cmake --build "$other/build" --target startbench gamedata -j "$(nproc)"
  compare=("$build/tools/bench/startbench" "$build/game" "${@:3}"
           --against "$other/build/tools/bench/startbench" "$other/build/game" "$commit")
  if command -v xvfb-run >/dev/null 2>&1; then
    SDL_VIDEODRIVER=x11 exec xvfb-run -a -s "-screen 0 1024x768x24" "${compare[@]}"
  fi
  SDL_VIDEODRIVER=offscreen exec "${compare[@]}"
fi
bench=("$build/tools/bench/bench" "$build/game" "$@")
# --all or --scene level: the game's table, measured by the level benchmark on the real game object.
if [ "${1:-}" = "--all" ]; then
  bench=("$build/tools/bench/levelbench" "$build/game" "${@:2}")
elif [ "${1:-}" = "--scene" ] && [ "${2:-}" = "level" ]; then
  bench=("$build/tools/bench/levelbench" "$build/game" "${@:3}")
fi
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_VIDEODRIVER=x11 exec xvfb-run -a -s "-screen 0 1024x768x24" "${bench[@]}"
fi
SDL_VIDEODRIVER=offscreen exec "${bench[@]}"
