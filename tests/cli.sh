#!/usr/bin/env bash
# The command line: --help and --version answer without a display; --zoom takes fit or 50-400,
# --section and --test a test the program carries; anything else is refused with status 2, before
# any window opens. And the program itself needs no library of the screens after its splash: those
# come with the screens' module, loaded when the splash ends.
#   cli.sh PROGRAM
set -uo pipefail
prog=$1
fail() { echo "FAIL: $*"; exit 1; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prog" --help) || fail "--help exited with $?"
[[ "$out" == *"--zoom <PERCENT|fit>"* ]] || fail "--help does not list --zoom: $out"
out=$(env -u DISPLAY "$prog" --version) || fail "--version exited with $?"
[[ "$out" == "catpractice "[0-9]* ]] || fail "--version says \"$out\""
for bad in 49 401 large ""; do
    err=$(QT_QPA_PLATFORM=offscreen "$prog" --zoom "$bad" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 2 ] || fail "--zoom \"$bad\" exited with $rc, not 2"
    [[ "$err" == *"--zoom takes a percentage from 50 to 400"* ]] || fail "--zoom \"$bad\" said: $err"
done
carried="gmat-quantitative (test 1), gmat-verbal (test 1), gre-math (tests 1, 2, 3), gre-verbal (tests 1, 2, 3), gre-analytical (tests 1, 2, 3)"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for bad in 0 4 two; do
    err=$(HOME=$home XDG_CONFIG_HOME=$home QT_QPA_PLATFORM=offscreen "$prog" --test "$bad" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 2 ] || fail "--test \"$bad\" exited with $rc, not 2"
    [[ "$err" == *"there is no test \"$bad\" of gre-verbal here; the tests are $carried"* ]] || fail "--test \"$bad\" said: $err"
done
err=$(QT_QPA_PLATFORM=offscreen "$prog" --section gre-math --test 4 2>&1 >/dev/null)
[ "$?" = 2 ] && [[ "$err" == *"there is no test \"4\" of gre-math here; the tests are $carried"* ]] || fail "--section gre-math --test 4 said: $err"
err=$(QT_QPA_PLATFORM=offscreen "$prog" --section gmat-verbal --test 2 2>&1 >/dev/null)
[ "$?" = 2 ] && [[ "$err" == *"there is no test \"2\" of gmat-verbal here; the tests are $carried"* ]] || fail "--section gmat-verbal --test 2 said: $err"
err=$(QT_QPA_PLATFORM=offscreen "$prog" --section 2>&1 >/dev/null)
[ "$?" = 2 ] && [[ "$err" == *"Missing value after '--section'"* ]] || fail "--section alone said: $err"
later=$(readelf -d "$prog" | grep -oE 'libQt6(Sql|Charts|PrintSupport|OpenGL[A-Za-z]*|Svg[A-Za-z]*)\.so[.0-9]*')
[ -z "$later" ] || fail "the program loads before its splash: $later"
echo "PASS: cli"
