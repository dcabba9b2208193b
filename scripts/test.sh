#!/usr/bin/env bash
# Fresh machine to test results: install what is needed, build, run every test.
#   scripts/test.sh           everything: the packaging check, the suite under AddressSanitizer
#                             and UndefinedBehaviorSanitizer, 60 s of fuzzing the saved-test
#                             reader, and last the whole suite (end-to-end runs included)
#   scripts/test.sh --quick   the whole suite only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

if [ "${1:-}" != "--quick" ]; then
  # Installing the .deb changes the machine: only on CI's throw-away machines.
  bash "$root/packaging/check.sh" ${CI:+--install} "$build"
  bash "$root/scripts/sanitize.sh" "$root/build-asan"
  bash "$root/scripts/fuzz.sh" 60
fi

cd "$build"
ctest --output-on-failure --timeout 300
