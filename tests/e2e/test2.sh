#!/usr/bin/env bash
# Test 2 of the series, started as its desktop entry starts it (--test 2): a section answered with
# the keyboard, End Section, its answer page (no "Explanations" box: that is test 1's), Save Test
# into savetestgre2v.dat; test 1's saved file, there before, is left byte for byte as it was.
#
# usage: test2.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

e2e_require Xvfb xdotool xwininfo import md5sum
e2e_program_and_shots "$@"
test1_saved=$E2E_SAVED
E2E_SAVED=${E2E_SAVED%/*}/savetestgre2v.dat
E2E_ARGS="--test 2"
# Test 1's saved test, from an earlier run.
mkdir -p "${test1_saved%/*}"
cp "$here/../../fuzz/corpus/full-section.dat" "$test1_saved" || e2e_fail "cannot place test 1's saved test"
e2e_start_x
t0=$(now_ms)

e2e_start_program
start_to_introduction
press_start
choices=(3 5 1 2)
answer_questions keys "${choices[@]}"
end_section_to_page no-explanations
[ -z "$(e2e_find_window Explanations)" ] || e2e_fail "test 2's answer page shows test 1's Explanations box"
[ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 13-test2-answer-page
save_and_quit saved_exists
"$E2E_PYTHON" "$here/check_saved.py" "$E2E_SAVED" "$(printf '%s' "${choices[@]}")" || e2e_fail "the saved test is wrong"
cmp -s "$here/../../fuzz/corpus/full-section.dat" "$test1_saved" || e2e_fail "test 2 changed test 1's saved test"
echo "PASS: test 2 ($(($(now_ms) - t0)) ms)"
