#!/usr/bin/env bash
# A whole section as a student runs it, on a private X server: splash, introduction, questions
# answered with the mouse and with the keyboard, End Section, the answer page, Save Test, Quit;
# then the saved file line by line, and a second run that reviews it and must save it unchanged.
#
# usage: session.sh PROGRAM [SCREENSHOT_FOLDER]
# shellcheck disable=SC2119  # the program starts with no extra settings here

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

e2e_require Xvfb xdotool xwininfo import compare md5sum
e2e_program_and_shots "$@"
E2E_SHOTS=${E2E_SHOTS:-$E2E_TMP/screenshots}
mkdir -p "$E2E_SHOTS" || e2e_fail "cannot create $E2E_SHOTS"
e2e_start_x

t0=$(now_ms)
# --- Run 1: a section -------------------------------------------------------------------------
e2e_start_program
start_to_introduction shoot
e2e_screenshot 02-introduction

e2e_click_twips "$intro_win" 240 2280 1815 735  # Press to Start
e2e_wait_window "$TEST_TITLE" 10
test_win=$E2E_WIN
e2e_use_screen "$test_win" $TEST_DESIGN
e2e_wait_gone "$intro_win" "the introduction" 5
e2e_poll 10 e2e_viewable "$test_win" || e2e_fail "the test screen is not shown"

# One answer digit per position; mouse and keyboard alternate, 8 and 9 are passage positions.
choices=(2 4 1 3 5 5 2 1 4)
hows=(mouse keys mouse keys mouse keys keys mouse keys)
for i in "${!choices[@]}"; do
    pos=$((i + 1))
    if [ "$pos" = 1 ]; then
        e2e_poll 10 circle_drawn 1080 "$(circle_top 1)" || e2e_fail "the first question was not drawn"
        e2e_screenshot 03-question
    elif [ "$pos" = 8 ]; then
        e2e_screenshot 04-passage-question
    fi
    answer_question "$pos" "${choices[i]}" "${hows[i]}"
done
answers=$(printf '%s' "${choices[@]}")
e2e_note "answered ${#choices[@]} questions ($answers); question $((${#choices[@]} + 1)) is on screen"

e2e_click_twips "$test_win" 6700 6120 1215 315  # End Section
pointer_aside
e2e_answer_yes "Quit?"        # "Are you sure you want to end the test section?"
e2e_answer_box "Explanations" # shown as the answer page loads
e2e_wait_window "$PAGE_TITLE" 10
page_win=$E2E_WIN
e2e_use_screen "$page_win" $PAGE_DESIGN
e2e_poll 10 painted_page || e2e_fail "the answer page was not drawn (no Save Test button)"
e2e_screenshot 05-answer-page
[ ! -e "$E2E_SAVED" ] || e2e_fail "a saved test exists before Save Test"
save_and_quit saved_exists
e2e_note "run 1 done in $(($(now_ms) - t0)) ms"

"$E2E_PYTHON" "$here/check_saved.py" "$E2E_SAVED" "$answers" || e2e_fail "the saved test is wrong"
cp "$E2E_SAVED" "$E2E_TMP/first.dat"

# --- Run 2: Review Prior Test, saved again unchanged -------------------------------------------
t1=$(now_ms)
e2e_start_program
start_to_introduction
e2e_click_twips "$intro_win" 240 3120 1815 495  # Review Prior Test
pointer_aside
e2e_answer_box "Continue?"    # "Have you saved a test? ..."
e2e_answer_box "Explanations"
e2e_wait_window "$PAGE_TITLE" 10
page_win=$E2E_WIN
e2e_use_screen "$page_win" $PAGE_DESIGN
e2e_poll 10 painted_page || e2e_fail "the reviewed answer page was not drawn"
e2e_screenshot 06-reviewed-answer-page
stamp=$(saved_stamp)
save_and_quit saved_changed "$stamp"
e2e_note "run 2 done in $(($(now_ms) - t1)) ms"

cmp -s "$E2E_TMP/first.dat" "$E2E_SAVED" ||
    e2e_fail "the test saved after review differs from the one reviewed (< first, > after review):" \
        "$(diff <(tr -d '\r' <"$E2E_TMP/first.dat") <(tr -d '\r' <"$E2E_SAVED") | head -n 12)"
# The page rebuilt from the file shows just what the page after the section showed.
diff_pixels=$(compare -metric AE "$E2E_SHOTS/05-answer-page.png" "$E2E_SHOTS/06-reviewed-answer-page.png" null: 2>&1)
[ "$diff_pixels" = 0 ] || e2e_fail "the reviewed answer page differs from the first in $diff_pixels pixels"
echo "PASS: session ($(($(now_ms) - t0)) ms)"
