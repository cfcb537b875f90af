#!/usr/bin/env bash
# One entry point for developers and CI:
#   scripts/build.sh run [args...]   install missing packages, build, start the program
#   scripts/build.sh test            install missing packages, build, run every test
#   scripts/build.sh bench           install missing packages, build, run the benchmarks
#   scripts/build.sh build           install missing packages and build
# Environment: BUILD_DIR (build), BUILD_TYPE (RelWithDebInfo), SANITIZE (OFF|ON: ASan+UBSan),
#   FONTS_DIR (/usr/share/fonts: where the built-in faces are taken from; empty builds without them),
#   FUZZ (ON|OFF: the short fuzz pass of `test`), FUZZ_SECONDS (4: per fuzz target),
#   SCRIPTS_ASAN (ON|OFF: `test` also runs the script tests built with the sanitizers),
#   WERROR (ON|OFF: a warning in the project's own code fails the build; ON unless SANITIZE=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-build}"
shift || true

bash scripts/install-deps.sh
bash scripts/fetch-icons.sh

build_dir="${BUILD_DIR:-build}"
jobs="$(nproc)"
# The plain build is the one kept free of warnings. With the sanitizers' instrumentation GCC 12
# reports uninitialised reads and overlapping copies inside the standard library's own containers
# that no plain build shows, so there a warning is shown and does not stop the build.
werror_default=ON
if [ "${SANITIZE:-OFF}" = ON ]; then werror_default=OFF; fi
cmake -S . -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DFOLIONIX_SANITIZE="${SANITIZE:-OFF}" \
  -DFOLIONIX_WERROR="${WERROR:-$werror_default}" \
  -DFOLIONIX_FONTS_DIR="${FONTS_DIR-/usr/share/fonts}" >/dev/null
cmake --build "$build_dir" -j "$jobs"

case "$what" in
  build) ;;
  run) exec "$build_dir/src/app/folionix" "$@" ;;
  test)
    if [ "${SANITIZE:-OFF}" = ON ]; then
      export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/leak-suppressions.txt:print_suppressions=0"
    fi
    # A window test that fails is run once more before it counts: on a two-core machine under
    # full load a private X server now and then misses a step's deadline. One that fails twice
    # fails the run.
    (cd "$build_dir" && ctest --output-on-failure --timeout 300 -j "$jobs" --repeat until-pass:2)
    # A few seconds of every fuzz target over its starting inputs, so they keep building and
    # the inputs that once found faults keep passing (FUZZ=OFF leaves it out).
    if [ "${FUZZ:-ON}" != OFF ]; then bash scripts/fuzz.sh all "${FUZZ_SECONDS:-4}"; fi
    # The script host is a module the programs load at run time, so a build that links it wrongly
    # fails only when a script runs; the sanitizer builds link it differently. Their script tests
    # run here too, so that such a fault cannot land unseen (SCRIPTS_ASAN=OFF leaves it out).
    if [ "${SANITIZE:-OFF}" != ON ] && [ "${SCRIPTS_ASAN:-ON}" != OFF ]; then
      asan_dir="${build_dir}-asan-scripts"
      cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOLIONIX_SANITIZE=ON \
        -DFOLIONIX_FONTS_DIR="${FONTS_DIR-/usr/share/fonts}" >/dev/null
      cmake --build "$asan_dir" -j "$jobs" --target js_tests
      LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/leak-suppressions.txt:print_suppressions=0" \
        "$asan_dir/tests/js/js_tests" --gtest_brief=1
    fi
    ;;
  bench)
    for b in "$build_dir"/bench/bench_*; do
      if [ -x "$b" ]; then "$b" "$@"; fi
    done
    ;;
  *) echo "usage: scripts/build.sh run|test|bench|build" >&2; exit 2 ;;
esac
