#!/usr/bin/env bash
# The history of attempts as a student meets it. A section ended and the program killed with
# SIGKILL as soon as its answer page is drawn: the attempt is in the history (read with sqlite3).
# A second section, saved. Then a third start: Past Results lists both, newest first, with the
# scores their pages showed (read through AT-SPI), and the newest, opened, shows the same page.
#
# usage: history.sh PROGRAM

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly PAGE_NAME="ANSWER PAGE: Click \"How to..\" for column explanations."
readonly HISTORY_TITLE="PAST RESULTS: every section you finished"

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    history=${E2E_SAVED%/*}/history.sqlite
    attempts() { sqlite3 "$history" "SELECT count(*) FROM attempt;" 2>/dev/null; }
    start() {
        e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
        start_to_introduction
    }
    section() {  # CHOICE... : a section answered with the keyboard, ended, its page drawn
        start
        press_start
        answer_questions keys "$@"
        end_section_to_page
    }
    page_texts() {  # FILE: what a screen reader reads on the answer page
        "$E2E_PYTHON" "$here/atspi_check.py" texts "$E2E_PROGRAM_PID" "$PAGE_NAME" >"$1" ||
            e2e_fail "the answer page could not be read: $(cat "$1")"
        grep -q '^SECTION SCORE: ' "$1" || e2e_fail "no score on the answer page: $(cat "$1")"
    }
    shown_score() { sed -n 's/^SECTION SCORE: *\([0-9]*\)|.*/\1/p' "$1"; }

    section 2 4 1
    page_texts "$E2E_TMP/first.txt"
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    [ "$(attempts)" = 1 ] || e2e_fail "after SIGKILL the history holds \"$(attempts)\" attempts, not 1"
    read -r answered qnum < <(sqlite3 -separator ' ' "$history" "SELECT answered, qnum FROM attempt;")
    [ "$answered $qnum" = "3 4" ] || e2e_fail "the killed attempt reads $answered answered, qnum $qnum"
    e2e_note "the attempt killed at its page is in the history: 3 answered"

    section 5 5 3 3
    page_texts "$E2E_TMP/second.txt"
    save_and_quit saved_exists
    [ "$(attempts)" = 2 ] || e2e_fail "after a second section the history holds \"$(attempts)\" attempts, not 2"
    [ "$(sqlite3 "$history" "PRAGMA quick_check;")" = ok ] || e2e_fail "the history fails its integrity check"

    start
    e2e_click_twips "$intro_win" 240 1440 1815 375  # Past Results, in How to buy's place
    e2e_wait_window "$HISTORY_TITLE" 10
    "$E2E_PYTHON" "$here/atspi_check.py" table "$E2E_PROGRAM_PID" "$HISTORY_TITLE" "Your attempts" \
        >"$E2E_TMP/table.txt" || e2e_fail "the history's table could not be read: $(cat "$E2E_TMP/table.txt")"
    IFS=$'\t' read -r -a headings < <(sed -n 1p "$E2E_TMP/table.txt")
    [ "${headings[4]}" = "Section score" ] && [ "${headings[6]}" = "Right of answered" ] ||
        e2e_fail "the table's headings read \"${headings[*]}\""
    [ "$(wc -l <"$E2E_TMP/table.txt")" = 3 ] || e2e_fail "the table lists: $(cat "$E2E_TMP/table.txt")"
    IFS=$'\t' read -r -a newest < <(sed -n 2p "$E2E_TMP/table.txt")
    IFS=$'\t' read -r -a oldest < <(sed -n 3p "$E2E_TMP/table.txt")
    [ "${newest[4]}" = "$(shown_score "$E2E_TMP/second.txt")" ] && [[ "${newest[6]}" == *" of 4" ]] ||
        e2e_fail "the newest attempt reads \"${newest[*]}\"; its page said $(shown_score "$E2E_TMP/second.txt")"
    [ "${oldest[4]}" = "$(shown_score "$E2E_TMP/first.txt")" ] && [[ "${oldest[6]}" == *" of 3" ]] ||
        e2e_fail "the older attempt reads \"${oldest[*]}\"; its page said $(shown_score "$E2E_TMP/first.txt")"
    e2e_note "read: Past Results lists ${newest[4]} (${newest[6]}) and ${oldest[4]} (${oldest[6]})"

    e2e_key "$E2E_WIN" Return  # opens the newest, chosen at the start
    e2e_answer_box "Explanations"
    e2e_wait_window "$PAGE_TITLE" 10
    page_win=$E2E_WIN
    e2e_use_screen "$page_win" $PAGE_DESIGN
    e2e_poll 10 painted_page || e2e_fail "the opened attempt's page was not drawn"
    page_texts "$E2E_TMP/opened.txt"
    diff "$E2E_TMP/second.txt" "$E2E_TMP/opened.txt" >&2 ||
        e2e_fail "the opened attempt's page differs from the page its section showed"
    e2e_note "the opened attempt shows the page its section showed ($(wc -l <"$E2E_TMP/opened.txt") texts)"
    e2e_click_twips "$page_win" 3240 6600 1095 255  # Quit
    e2e_answer_yes "Quit?"
    e2e_wait_exit 15
    [ "$(attempts)" = 2 ] || e2e_fail "opening an attempt recorded it again"
    exit 0
fi

e2e_require Xvfb xdotool xwininfo import md5sum sqlite3
e2e_require_atspi
e2e_program_and_shots "$@"
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/history.sh" || e2e_fail "the history run failed"
echo "PASS: history ($(($(now_ms) - t0)) ms)"
