#!/usr/bin/env bash
# A section that runs out of time: the program's clock runs 60 times fast (libfaketime on the
# program only), so the 30 minutes pass in about 30 s. A few questions are answered, then the
# test waits for "Time has expired!" (read through AT-SPI), closes the boxes, saves and quits, and
# checks the saved file is that of a section cut off on the question then shown.
#
# usage: timeout.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x60"
    echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
    # The splash ends by itself within a tenth of a second of real time.
    e2e_wait_window "$INTRO_TITLE" 20
    intro_win=$E2E_WIN
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn"
    started=$(now_ms)
    press_start

    choices=(3 1 5)
    for i in "${!choices[@]}"; do
        answer_question $((i + 1)) "${choices[i]}" keys
    done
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
    save_and_quit saved_exists
    "$E2E_PYTHON" "$here/check_saved.py" "$E2E_SAVED" "$answers" || e2e_fail "the saved test is wrong"
    exit 0
fi

e2e_require Xvfb xdotool xwininfo import md5sum
e2e_require_atspi
[ -r "$FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed"; exit 77; }
e2e_program_and_shots "$@"
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/timeout.sh" || e2e_fail "the timed-out section failed"
echo "PASS: timeout ($(($(now_ms) - t0)) ms)"
