#!/usr/bin/env bash
# Practice of what a section missed, as a student reaches it. A section of seven questions with
# the antonyms (questions 6 and 7) answered wrong and every other right (each question's right
# answer found in the bank by its text, read through AT-SPI), ended; the answer page's breakdown
# read as a screen reader reads it; then Practice on the answer page offers exactly the two
# questions answered wrong, asks them with the keyboard alone, and keeps each answer in the
# history's practice table (read with sqlite3); Esc goes back to the answer page, and Esc there
# to the introduction.
#
# usage: practice.sh PROGRAM [BANK_JSON]   (the question bank built in; the source tree's by default)

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly PRACTICE_TITLE="PRACTICE"

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    history=${E2E_SAVED%/*}/history.sqlite
    atspi() { "$E2E_PYTHON" "$here/atspi_check.py" "$@"; }
    e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
    start_to_introduction
    press_start
    for pos in 1 2 3 4 5 6 7; do
        read -r index right < <(atspi right-answer "$E2E_PROGRAM_PID" "$TEST_TITLE" "$E2E_BANK") ||
            e2e_fail "question $pos could not be read"
        [ -n "$right" ] || e2e_fail "question $pos: no right answer found"
        choice=$right
        [ "$pos" -ge 6 ] && choice=$((right % 5 + 1))  # the antonyms wrong
        answer_question "$pos" "$choice" keys
    done
    end_section_to_page

    e2e_click_twips "$page_win" 7230 0 1215 255  # Breakdown
    said=$(atspi described "$E2E_PROGRAM_PID" "$PAGE_NAME" "Breakdown by question type and difficulty") ||
        e2e_fail "the breakdown could not be read: $said"
    [[ "$said" == *"Antonyms: 0 of 2 right, your weakest type"* ]] ||
        e2e_fail "the breakdown reads \"$said\""
    e2e_note "read: $said"

    missed=$(sqlite3 "$history" "SELECT group_concat(askedindex, ' ') FROM (SELECT askedindex FROM answer \
        JOIN attempt ON attempt.id = answer.attempt WHERE position <= answered AND yourans <> rightans \
        ORDER BY askedindex);")
    [ "$(wc -w <<<"$missed")" = 2 ] || e2e_fail "the history holds \"$missed\" as answered wrong"

    e2e_click_twips "$page_win" 2160 6960 975 255  # Practice
    e2e_wait_window "$PRACTICE_TITLE" 10
    practice_win=$E2E_WIN
    e2e_poll 10 eval 'atspi texts "$E2E_PROGRAM_PID" "$PRACTICE_TITLE" | grep "^2 questions match your choice; all of them will be asked.$" >/dev/null' ||
        e2e_fail "Practice does not offer the two questions missed: $(atspi texts "$E2E_PROGRAM_PID" "$PRACTICE_TITLE")"
    practised() { sqlite3 "$history" "SELECT count(*) FROM practice;" 2>/dev/null; }
    e2e_key "$practice_win" Return  # Start Practice
    for n in 1 2; do
        e2e_poll 10 eval '[ "$(atspi label "$E2E_PROGRAM_PID" "$PRACTICE_TITLE" "Practice question")" = "Practice $n of 2: Antonyms" ]' ||
            e2e_fail "practice question $n is not an antonym of two"
        e2e_key "$practice_win" a Return  # A, and Check
        e2e_poll 10 eval '[ "$(practised)" = "$n" ]' || e2e_fail "practice answer $n was not kept"
        e2e_key "$practice_win" Return  # Next Question, then the summary
    done
    asked=$(sqlite3 "$history" "SELECT group_concat(bankindex, ' ') FROM (SELECT bankindex FROM practice ORDER BY bankindex);")
    [ "$asked" = "$missed" ] || e2e_fail "Practice asked \"$asked\", not the questions missed, \"$missed\""
    e2e_poll 10 eval 'atspi texts "$E2E_PROGRAM_PID" "$PRACTICE_TITLE" | grep "^[0-2] of 2 right. Mean time " >/dev/null' ||
        e2e_fail "no summary after the last practice question: $(atspi texts "$E2E_PROGRAM_PID" "$PRACTICE_TITLE")"
    e2e_note "Practice asked exactly the questions missed: $asked"
    [ "$(sqlite3 "$history" "SELECT count(*) FROM attempt;")" = 1 ] || e2e_fail "practice added an attempt"

    # Esc goes back to the answer page Practice was opened from, and Esc there to the introduction.
    e2e_key "$practice_win" Escape
    e2e_poll 10 e2e_viewable "$page_win" || e2e_fail "Esc in Practice did not go back to the answer page"
    e2e_key "$page_win" Escape
    e2e_wait_window "$INTRO_TITLE" 10
    kill "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    exit 0
fi

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [BANK_JSON]" >&2; exit 2; }
E2E_PROGRAM=$(realpath "$1") || e2e_fail "no program $1"
[ -x "$E2E_PROGRAM" ] || e2e_fail "$E2E_PROGRAM is not executable"
e2e_require Xvfb xdotool xwininfo import sqlite3
e2e_require_atspi
export E2E_BANK
E2E_BANK=$(realpath "${2:-$here/../../src/bank/gre_verbal_1.json}") || e2e_fail "no question bank ${2:-}"
[ -r "$E2E_BANK" ] || e2e_fail "cannot read the question bank $E2E_BANK"
e2e_setup
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/practice.sh" || e2e_fail "the practice run failed"
echo "PASS: practice ($(($(now_ms) - t0)) ms)"
