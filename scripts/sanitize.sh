#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a separate folder
# and runs the test suite there; any sanitizer report fails the run.
#
#   scripts/sanitize.sh [build-folder]
#
# The folder is the argument, else build-asan in the repository. The build
# type is Debug (set BUILD_TYPE to change it): Qt's inline asserts stay on, and -O0 keeps the
# reports' stacks exact. The compiler is cmake's choice; set CC/CXX to pick another.
# The end-to-end tests (CTest label e2e) need a real X server and are left out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}

san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# GCC leaves float-to-int overflow out of "undefined" (clang has it in); a saved file's numbers
# reach such conversions.
san="$san -fsanitize=float-cast-overflow"
# std::array and std::optional check their indexes and accesses: the record's tables sit side by
# side in one struct, where an index one past a table lands in the next and ASan sees nothing.
cxxflags="$san -D_GLIBCXX_ASSERTIONS"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" \
  -DCMAKE_CXX_FLAGS="$cxxflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" \
  -DCMAKE_SHARED_LINKER_FLAGS="$san" \
  -DCMAKE_MODULE_LINKER_FLAGS="$san" \
  -DBUILD_TESTING=ON
cmake --build "$build" --parallel

supp="$root/tests/sanitizers/lsan.supp"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:exitcode=86:print_stacktrace=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:strict_string_checks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$build"
ctest --output-on-failure --no-tests=error -LE e2e
