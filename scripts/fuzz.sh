#!/usr/bin/env bash
# Fuzzes the saved-test reader with libFuzzer for a while, starting from the seeds in
# fuzz/corpus/, and fails when the fuzzer finds a crash, a leak, a timeout or a broken property.
#
#   scripts/fuzz.sh [seconds]        (default 60)
#
# The build goes to build-fuzz/ (or $FUZZ_BUILD_DIR), configured with clang; the seeds are copied
# to a temporary corpus so a run never changes them. An input that fails is kept in
# $FUZZ_BUILD_DIR/findings/ and can be replayed with `fuzz_savedtest FILE`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}

# Coverage and sanitizers for the whole tree: catcore is where the reader lives. The library's
# index checks catch what ASan cannot: one table of the record overrun into the next.
san="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
san="$san -D_GLIBCXX_ASSERTIONS"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san" \
  -DCAT_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build "$build" --parallel --target fuzz_savedtest

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/fuzz/corpus" "$work/corpus"
findings="$build/findings"
mkdir -p "$findings"

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:print_stacktrace=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

status=0
"$build/fuzz/fuzz_savedtest" "$work/corpus" \
  -dict="$root/fuzz/savedtest.dict" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=5 \
  -artifact_prefix="$findings/" -print_final_stats=1 \
  >"$work/log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
  tail -n 100 "$work/log"
  echo "fuzz.sh: the fuzzer stopped with status $status; the input is in $findings/" >&2
  exit 1
fi
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$work/log" || true
grep -E '^Done [0-9]+ runs' "$work/log"
