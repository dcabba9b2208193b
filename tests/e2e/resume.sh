#!/usr/bin/env bash
# A section survives crashes. The program's clock runs 4 times fast (libfaketime on the program
# only).
# 1. Five questions are answered with the keyboard, and the program is killed with SIGKILL while
#    question 6 is on screen. Started again, it asks to resume; Enter resumes, the section shows
#    question 6 paused, and the time left it offers is within ten seconds of the time left at the
#    kill. Three more answers, and a second kill: offered again at question 9, with less time.
#    Answer C is chosen and journalled, and a third kill: taken up again, C shows on its circle
#    and Enter twice confirms it. End Section, then Esc on the answer page goes back to the
#    introduction; the history holds one attempt with all nine answers and no journal.
# 2. Six right answers (found in the bank through AT-SPI), a kill, and No: the attempt is recorded
#    with six answered, six right.
# 3. A whole section, killed while "You have finished all questions" is open: the attempt is
#    recorded with all 30 answers, and the next start offers nothing.
#
# usage: resume.sh PROGRAM [BANK_JSON]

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
    # The "Interrupted section" box of a new start, at question $1: its id goes to box, the
    # seconds left it offers to offered.
    offered_at()
    {
        local text
        e2e_wait_window "Interrupted section" 20
        box=$E2E_WIN
        text=$("$E2E_PYTHON" "$here/atspi_check.py" box-text "$E2E_PROGRAM_PID" "Interrupted section") ||
            e2e_fail "the box could not be read: $text"
        [[ "$text" =~ ^A\ section\ was\ interrupted\ at\ question\ $1\ with\ ([0-9]+)\ minutes\ ([0-9]+)\ seconds\ left\.\ Resume\ it\?$ ]] ||
            e2e_fail "the box says \"$text\""
        offered=$((BASH_REMATCH[1] * 60 + BASH_REMATCH[2]))
        e2e_note "read: \"$text\""
    }
    # A new section on an empty history, from a new start.
    fresh_section()
    {
        rm -f "$history" "$history"-*
        start
        e2e_wait_window "$INTRO_TITLE" 20
        intro_win=$E2E_WIN
        e2e_use_screen "$intro_win" $INTRO_DESIGN
        e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn"
        press_start
    }
    # Resumed: the Pause box over the test screen, closed with Enter.
    resume_paused()
    {
        local pause
        e2e_wait_window "Pause" 10
        pause=$E2E_WIN
        e2e_wait_window "$TEST_TITLE" 10
        test_win=$E2E_WIN
        e2e_use_screen "$test_win" $TEST_DESIGN
        e2e_key "$pause" Return
        e2e_wait_gone "$pause" "the Pause box"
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
    offered_at 6
    left_offered=$offered
    # The journal is written at least every 10 s of running time; the measurement of the kill
    # adds a second or two of its own.
    diff=$((left_offered - left_at_kill))
    [ "$diff" -ge -2 ] && [ "$diff" -le 12 ] ||
        e2e_fail "offered $left_offered s left, but about $left_at_kill s were left at the kill"
    e2e_note "$diff s more than at the kill"
    e2e_key "$box" Return  # Yes is the default
    e2e_wait_gone "$box" "the Interrupted section box"
    resume_paused
    resumed=$(now_ms)
    answer_question 6 2 keys
    answer_question 7 5 keys
    answer_question 8 1 keys
    e2e_poll 5 journal_at 9 || e2e_fail "the resumed section's journal is not at question 9: $(journal_qnum)"
    sleep 1
    killed=$(now_ms)
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null

    # The second interruption: offered at the question reached, with the time it had left.
    start
    offered_at 9
    left_second=$offered
    ran=$(((killed - resumed) * SPEED / 1000))
    [ "$left_second" -lt "$left_offered" ] && [ "$left_second" -ge $((left_offered - ran - 12)) ] ||
        e2e_fail "offered $left_second s left at the second start; $left_offered s were offered before and the section ran about $ran s since"
    e2e_note "interrupted twice: offered at question 9 with $left_second s left"
    e2e_key "$box" Return
    e2e_wait_gone "$box" "the Interrupted section box"
    resume_paused

    # A choice journalled but not confirmed shows on its circle when taken up again.
    e2e_key "$test_win" c
    e2e_poll 5 circle_checked 9 3 || e2e_fail "question 9: C was not chosen"
    e2e_poll 10 eval '[ "$(sqlite3 "$history" "SELECT chosen FROM journal;" 2>/dev/null)" = 3 ]' ||
        e2e_fail "the choice on screen was not journalled"
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    start
    offered_at 9
    e2e_key "$box" Return
    e2e_wait_gone "$box" "the Interrupted section box"
    resume_paused
    e2e_poll 5 circle_checked 9 3 || e2e_fail "the kept choice C does not show on its circle: $(chosen_circles 9)"
    e2e_key "$test_win" Return
    e2e_poll 5 next_armed || e2e_fail "Enter did not arm the kept choice"
    e2e_key "$test_win" Return
    e2e_poll 5 journal_at 10 || e2e_fail "the kept choice was not confirmed: $(journal_qnum)"
    end_section_to_page
    e2e_key "$page_win" Escape  # Back to Introduction
    e2e_wait_window "$INTRO_TITLE" 10
    read -r attempts answered yours < <(sqlite3 -separator ' ' "$history" \
        "SELECT (SELECT count(*) FROM attempt), (SELECT answered FROM attempt), (SELECT group_concat(yourans, '') FROM (SELECT yourans FROM answer WHERE tminutes IS NOT NULL ORDER BY position));")
    [ "$attempts $answered $yours" = "1 9 241532513" ] ||
        e2e_fail "the history holds $attempts attempt(s), $answered answered, answers $yours"
    [ "$(sqlite3 "$history" "SELECT count(*) FROM journal;")" = 0 ] || e2e_fail "the journal outlived its section"
    e2e_note "the section interrupted three times is one attempt with all 9 answers (241532513)"
    kill "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null

    # 2. Six right answers, a kill, and No: scored against the bank.
    fresh_section
    for pos in 1 2 3 4 5 6; do
        read -r index right < <("$E2E_PYTHON" "$here/atspi_check.py" right-answer "$E2E_PROGRAM_PID" "$TEST_TITLE" "$E2E_BANK") ||
            e2e_fail "question $pos could not be read"
        [ -n "$right" ] || e2e_fail "question $pos: no right answer found"
        answer_question "$pos" "$right" keys
    done
    e2e_poll 5 journal_at 7 || e2e_fail "the journal is not at question 7: $(journal_qnum)"
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    start
    offered_at 7
    e2e_key "$box" n  # No: end it and score it
    e2e_wait_gone "$box" "the Interrupted section box"
    e2e_answer_box "Explanations"
    e2e_wait_window "$PAGE_TITLE" 10
    read -r answered correct interrupted < <(sqlite3 -separator ' ' "$history" \
        "SELECT answered, correct, interrupted FROM attempt;")
    [ "$answered $correct $interrupted" = "6 6 1" ] ||
        e2e_fail "declined, the attempt holds $answered answered, $correct right, interrupted $interrupted"
    e2e_note "declined after six right answers: recorded as 6 right"
    kill "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null

    # 3. Killed while the last box is open: all 30 answers are kept.
    fresh_section
    e2e_poll 10 journal_at 1 || e2e_fail "the section's journal is not at question 1: $(journal_qnum)"
    for pos in $(seq 1 30); do
        e2e_key "$test_win" $((pos % 5 + 1)) Return Return
        [ "$pos" -lt 30 ] || break
        e2e_poll 5 journal_at $((pos + 1)) || e2e_fail "question $pos did not move on ($(journal_qnum))"
    done
    e2e_wait_window "End of Test" 10
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    read -r attempts answered journals < <(sqlite3 -separator ' ' "$history" \
        "SELECT (SELECT count(*) FROM attempt), (SELECT answered FROM attempt), (SELECT count(*) FROM journal);")
    [ "$attempts $answered $journals" = "1 30 0" ] ||
        e2e_fail "killed at the End of Test box, the history holds $attempts attempt(s), $answered answered, $journals journal(s)"
    start
    e2e_wait_window "$INTRO_TITLE" 20
    sleep 2
    ! e2e_find_window "Interrupted section" >/dev/null || e2e_fail "a section recorded whole was offered again"
    e2e_note "killed at the End of Test box: all 30 answers recorded, nothing offered again"
    kill "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    exit 0
fi

e2e_require Xvfb xdotool xwininfo import md5sum sqlite3
e2e_require_atspi
[ -r "$FAKETIME_LIB" ] || { echo "SKIP: libfaketime is not installed"; exit 77; }
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [BANK_JSON]" >&2; exit 2; }
export E2E_BANK
E2E_BANK=$(realpath "${2:-$here/../../src/bank/gre_verbal_1.json}") || e2e_fail "no question bank ${2:-}"
e2e_program_and_shots "$1"
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/resume.sh" || e2e_fail "the resumed section failed"
echo "PASS: resume ($(($(now_ms) - t0)) ms)"
