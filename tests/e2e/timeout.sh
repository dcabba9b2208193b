#!/usr/bin/env bash
# A section that runs out of time: the program's clock runs 60 times fast (libfaketime on the
# program only), so the 30 minutes pass in about 30 s. A few questions are answered, then the
# test waits for "Time has expired!" (read through AT-SPI), closes the boxes, saves and quits, and
# checks the saved file is that of a section cut off on the question then shown, the pace chart's
# word on the question left on screen and the history's time used. On the way, Help is opened and
# closed with the mouse, and C and Enter answer the next question.
#
# usage: timeout.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1


if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    # A stretch of the help box's place: it changes when the help covers the question.
    help_area() { e2e_region_hash "$(e2e_x 3000)" "$(e2e_y 1500)" "$(e2e_s 200)" "$(e2e_s 60)"; }
    help_area_is() { [ "$(help_area)" = "$1" ]; }
    help_area_changed() { ! help_area_is "$1"; }
    e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x60"
    echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
    # The splash ends by itself within a tenth of a second of real time.
    e2e_wait_window "$INTRO_TITLE" 20
    intro_win=$E2E_WIN
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn"
    started=$(now_ms)
    press_start

    choices=(3 1 3)
    for i in 0 1; do
        answer_question $((i + 1)) "${choices[i]}" keys
    done
    # Help opened and closed with the mouse: C then Enter still choose and arm, and Enter
    # confirms.
    before=$(questnum_hash)
    question=$(help_area)
    e2e_click_twips "$test_win" 8140 6120 1215 315  # Help
    e2e_poll 5 help_area_changed "$question" || e2e_fail "Help did not open"
    e2e_click_twips "$test_win" 8140 6120 1215 315  # Continue
    e2e_poll 5 help_area_is "$question" || e2e_fail "Continue did not close the help"
    e2e_key "$test_win" c
    e2e_poll 5 circle_checked 3 3 || e2e_fail "C after the help did not choose answer C"
    e2e_key "$test_win" Return
    e2e_poll 5 next_armed || e2e_fail "Enter after the help did not arm Next Question"
    e2e_key "$test_win" Return
    e2e_poll 5 questnum_changed "$before" || e2e_fail "the second Enter after the help did not confirm"
    e2e_note "after Help and Continue by mouse, C and Enter chose and confirmed question 3"
    answers=$(printf '%s' "${choices[@]}")
    e2e_note "answered ${#choices[@]} questions ($answers) in $(($(now_ms) - started)) ms"

    e2e_wait_window "End of Test" 90
    box=$E2E_WIN
    ended=$(($(now_ms) - started))
    e2e_note "the section ended $ended ms after Press to Start"
    # 30 minutes at 60 times are 30 s; delays only make it later.
    [ "$ended" -ge 25000 ] || e2e_fail "the section ended after $ended ms, before its 30 minutes were up"
    text=$("$E2E_PYTHON" "$here/atspi_check.py" box-text "$E2E_PROGRAM_PID" "End of Test") ||
        e2e_fail "the End of Test box could not be read: $text"
    [[ "$text" == *"Time has expired!"* ]] || e2e_fail "the End of Test box says \"$text\", not \"Time has expired!\""
    e2e_note "read: End of Test box says \"$text\""
    e2e_key "$box" Return
    e2e_wait_gone "$box" "the End of Test box"
    e2e_answer_box "Explanations"
    e2e_wait_window "$PAGE_TITLE" 10
    page_win=$E2E_WIN
    e2e_use_screen "$page_win" $PAGE_DESIGN
    e2e_poll 10 painted_page || e2e_fail "the answer page was not drawn"
    [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 07-timed-out-answer-page
    # The question on screen when the time ran out had the rest of the section: the pace chart
    # says so, and the history's time used is the whole 30 minutes.
    e2e_click_twips "$page_win" 5955 0 1215 255  # Pace Chart
    chart=""
    for _ in $(seq 20); do
        chart=$("$E2E_PYTHON" "$here/atspi_check.py" described "$E2E_PROGRAM_PID" "$PAGE_NAME" "Pace chart" 2>&1) && break
        sleep 0.25
    done
    [[ "$chart" == *"Question 4 was on screen, not answered, for "* ]] ||
        e2e_fail "the pace chart does not tell of question 4 left on screen: \"$chart\""
    e2e_note "read: the pace chart says \"${chart##*. Question}\""
    history=${E2E_SAVED%/*}/history.sqlite
    used=$(sqlite3 "$history" "SELECT timeused FROM attempt;" 2>/dev/null)
    [ -n "$used" ] && [ "$used" -ge 1795 ] && [ "$used" -le 1801 ] ||
        e2e_fail "the history says the section took \"$used\" s, not its 30 minutes"
    e2e_note "the history's time used: $used s"
    save_and_quit saved_exists
    "$E2E_PYTHON" "$here/check_saved.py" "$E2E_SAVED" "$answers" || e2e_fail "the saved test is wrong"
    exit 0
fi

e2e_require Xvfb xdotool xwininfo import md5sum sqlite3
e2e_require_atspi
[ -r "$FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed"; exit 77; }
e2e_program_and_shots "$@"
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/timeout.sh" || e2e_fail "the timed-out section failed"
echo "PASS: timeout ($(($(now_ms) - t0)) ms)"
