#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# IOT_SANITIZE=1 builds and tests with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DIOT_WERROR=ON)
if [ "${IOT_SANITIZE:-0}" = 1 ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DIOT_SANITIZE=ON -DIOT_WERROR=ON)
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0:abort_on_error=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
