#!/usr/bin/env bash
# The screens on a 1920 x 1080 display, fitted to their windows as the program starts by default:
# the introduction fills the window, the zoom keys change its size and Ctrl+0 fits it again;
# then a Double time section, chosen and answered with the mouse at the scaled places, whose clock
# starts at " 59: 00" (read through AT-SPI), ended; its pace chart shown and read as a screen reader
# reads it; saved and checked.
#
# usage: fit.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_SCREEN=1920x1080
E2E_ZOOM=fit
E2E_ZOOM_DEFAULT=1  # fitting is what a first start does
. "$here/lib.sh"

# The Double time option's circle, designed at 120, 6900 in an option 495 twips high.
double_time_drawn() { circle_drawn 120 7020; }

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
    start_to_introduction
    [ "$E2E_SCALE" -gt 2000 ] || e2e_fail "the introduction is drawn at $E2E_SCALE/1000 of its size, not fitted"
    e2e_poll 5 double_time_drawn || e2e_fail "no Double time option at the fitted place"
    [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 10-introduction-1920x1080
    fitted=$E2E_SCALE

    # Two steps out from the fitted 203 %, each of a tenth or more: 180 %, then 160 %.
    e2e_key "$intro_win" ctrl+minus ctrl+minus
    E2E_ZOOM=160
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 5 double_time_drawn || e2e_fail "Ctrl+Minus did not draw the introduction at 160 %"
    e2e_poll 5 painted_intro || e2e_fail "no Press to Start at 160 %"
    e2e_key "$intro_win" ctrl+0
    E2E_ZOOM=fit
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    [ "$E2E_SCALE" = "$fitted" ] || e2e_fail "Ctrl+0 did not fit the introduction again"
    e2e_poll 5 double_time_drawn || e2e_fail "Ctrl+0 did not fit the introduction again"

    e2e_click_twips "$intro_win" 120 6900 2175 495  # Double time
    press_start
    [ "$E2E_SCALE" -gt 2000 ] || e2e_fail "the test screen is drawn at $E2E_SCALE/1000 of its size, not fitted"
    clock=$("$E2E_PYTHON" "$here/atspi_check.py" label "$E2E_PROGRAM_PID" "$TEST_TITLE" "Time left") ||
        e2e_fail "the time left could not be read: $clock"
    [ "$clock" = " 59: 00" ] || e2e_fail "a Double time section starts at \"$clock\", not \" 59: 00\""
    e2e_note "read: the Double time section starts at \"$clock\""
    [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 11-test-screen-1920x1080

    choices=(4 2 5)
    answer_questions mouse "${choices[@]}"
    end_section_to_page

    [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 12-answer-page-1920x1080
    e2e_click_twips "$page_win" 5955 0 1215 255  # Pace Chart
    chart=$("$E2E_PYTHON" "$here/atspi_check.py" described "$E2E_PROGRAM_PID" "ANSWER PAGE: Click \"How to..\" for column explanations." "Pace chart") ||
        e2e_fail "the pace chart could not be read: $chart"
    [[ "$chart" == "Pace chart of 3 answered questions against the Test Velomark's pace."* ]] ||
        e2e_fail "the pace chart is described as \"$chart\""
    e2e_note "read: $chart"
    pointer_aside
    [ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 14-pace-chart-1920x1080
    save_and_quit saved_exists
    "$E2E_PYTHON" "$here/check_saved.py" "$E2E_SAVED" "$(printf '%s' "${choices[@]}")" ||
        e2e_fail "the saved test is wrong"
    exit 0
fi

e2e_run_outside_bus "fit" Xvfb xdotool xwininfo import md5sum -- "$@"
