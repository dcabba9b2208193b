#!/usr/bin/env bash
# A section survives a crash. The program's clock runs 4 times fast (libfaketime on the program
# only). Five questions are answered with the keyboard, and the program is killed with SIGKILL
# while question 6 is on screen. Started again, it asks to resume; Enter resumes, the section
# shows question 6 paused, and the time left it offers is within ten seconds of the time left at
# the kill. Three more answers and End Section: the history holds one attempt with all eight
# answers and no journal.
#
# usage: resume.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
readonly SPEED=4

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    history=${E2E_SAVED%/*}/history.sqlite
    start() {
        e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x$SPEED"
        echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
    }
    start
    e2e_wait_window "$INTRO_TITLE" 20
    intro_win=$E2E_WIN
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn"
    started=$(now_ms)
    press_start
    choices=(2 4 1 5 3)
    answer_questions keys "${choices[@]}"
    sleep 2.5  # question 6 on screen a while: the last journal is not the last answer's
    killed=$(now_ms)
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    # The section's clock at the kill, in its own seconds: real time since Press to Start, sped up.
    elapsed_at_kill=$(((killed - started) * SPEED / 1000))
    left_at_kill=$((1799 - elapsed_at_kill))
    [ "$(sqlite3 "$history" "SELECT count(*) FROM journal;")" = 1 ] ||
        e2e_fail "after SIGKILL the history holds no journal of the section"
    e2e_note "killed at question 6 with about $left_at_kill s left"

    start
    e2e_wait_window "Interrupted section" 20
    box=$E2E_WIN
    text=$("$E2E_PYTHON" "$here/atspi_check.py" box-text "$E2E_PROGRAM_PID" "Interrupted section") ||
        e2e_fail "the box could not be read: $text"
    [[ "$text" =~ ^A\ section\ was\ interrupted\ at\ question\ 6\ with\ ([0-9]+)\ minutes\ ([0-9]+)\ seconds\ left\.\ Resume\ it\?$ ]] ||
        e2e_fail "the box says \"$text\""
    left_offered=$((BASH_REMATCH[1] * 60 + BASH_REMATCH[2]))
    # The journal is written at least every 10 s of running time; the measurement of the kill
    # adds a second or two of its own.
    diff=$((left_offered - left_at_kill))
    [ "$diff" -ge -2 ] && [ "$diff" -le 12 ] ||
        e2e_fail "offered $left_offered s left, but about $left_at_kill s were left at the kill"
    e2e_note "read: \"$text\" ($diff s more than at the kill)"
    e2e_key "$box" Return  # Yes is the default
    e2e_wait_gone "$box" "the Interrupted section box"
    e2e_wait_window "Pause" 10
    pause=$E2E_WIN
    e2e_wait_window "$TEST_TITLE" 10
    test_win=$E2E_WIN
    e2e_use_screen "$test_win" $TEST_DESIGN
    e2e_key "$pause" Return
    e2e_wait_gone "$pause" "the Pause box"
    answer_question 6 2 keys
    answer_question 7 5 keys
    answer_question 8 1 keys
    end_section_to_page
    e2e_click_twips "$page_win" 3240 6600 1095 255  # Quit
    e2e_answer_yes "Quit?"
    e2e_wait_exit 15
    read -r attempts answered yours < <(sqlite3 -separator ' ' "$history" \
        "SELECT (SELECT count(*) FROM attempt), (SELECT answered FROM attempt), (SELECT group_concat(yourans, '') FROM (SELECT yourans FROM answer WHERE tminutes IS NOT NULL ORDER BY position));")
    [ "$attempts $answered $yours" = "1 8 24153251" ] ||
        e2e_fail "the history holds $attempts attempt(s), $answered answered, answers $yours"
    [ "$(sqlite3 "$history" "SELECT count(*) FROM journal;")" = 0 ] || e2e_fail "the journal outlived its section"
    e2e_note "the resumed section is one attempt with all 8 answers (24153251)"
    exit 0
fi

e2e_require Xvfb xdotool xwininfo import md5sum sqlite3
e2e_require_atspi
[ -r "$FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed"; exit 77; }
e2e_program_and_shots "$@"
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/resume.sh" || e2e_fail "the resumed section failed"
echo "PASS: resume ($(($(now_ms) - t0)) ms)"
