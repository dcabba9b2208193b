#!/usr/bin/env bash
# The history of attempts as a student meets it. A section ended and the program killed with
# SIGKILL as soon as its answer page is drawn: the attempt is in the history (read with sqlite3).
# A second section, saved. Then a third start: Past Results lists both, newest first, with the
# scores their pages showed (read through AT-SPI), and the newest, opened, shows the same page.
# Back from it, a new section shows its own page, and Enter held down confirms nothing.
#
# usage: history.sh PROGRAM

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"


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
    [ "${headings[1]}" = "Section" ] && [ "${headings[5]}" = "Section score" ] && [ "${headings[7]}" = "Right of answered" ] ||
        e2e_fail "the table's headings read \"${headings[*]}\""
    [ "$(wc -l <"$E2E_TMP/table.txt")" = 3 ] || e2e_fail "the table lists: $(cat "$E2E_TMP/table.txt")"
    IFS=$'\t' read -r -a newest < <(sed -n 2p "$E2E_TMP/table.txt")
    IFS=$'\t' read -r -a oldest < <(sed -n 3p "$E2E_TMP/table.txt")
    [ "${newest[1]}" = "GRE Verbal" ] && [ "${newest[5]}" = "$(shown_score "$E2E_TMP/second.txt")" ] && [[ "${newest[7]}" == *" of 4" ]] ||
        e2e_fail "the newest attempt reads \"${newest[*]}\"; its page said $(shown_score "$E2E_TMP/second.txt")"
    [ "${oldest[5]}" = "$(shown_score "$E2E_TMP/first.txt")" ] && [[ "${oldest[7]}" == *" of 3" ]] ||
        e2e_fail "the older attempt reads \"${oldest[*]}\"; its page said $(shown_score "$E2E_TMP/first.txt")"
    e2e_note "read: Past Results lists ${newest[5]} (${newest[7]}) and ${oldest[5]} (${oldest[7]})"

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

    # Back to the list and to the introduction, and a new section: it starts at question 1, and
    # its page is its own, not the opened attempt's. Enter held down for 1.5 s arms Next Question
    # once and confirms nothing.
    e2e_click_twips "$page_win" 3240 6960 1095 255  # Past Results
    e2e_wait_window "$HISTORY_TITLE" 10
    e2e_click_twips "$E2E_WIN" 8640 7005 2070 375  # Back
    e2e_poll 10 e2e_viewable "$intro_win" || e2e_fail "Back did not show the introduction"
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn again"
    press_start
    before=$(questnum_hash)
    e2e_key "$test_win" c
    e2e_poll 5 circle_checked 1 3 || e2e_fail "C did not choose answer C"
    xdotool keydown Return && sleep 1.5 && xdotool keyup Return || e2e_fail "xdotool could not hold Return"
    e2e_poll 5 next_armed || e2e_fail "a held Enter did not arm Next Question"
    sleep 0.3
    [ "$(questnum_hash)" = "$before" ] || e2e_fail "a held Enter confirmed the answer and moved on"
    e2e_key "$test_win" Return
    e2e_poll 5 questnum_changed "$before" || e2e_fail "Enter after the held one did not confirm"
    e2e_poll 5 circle_unchecked_all 2 || e2e_fail "question 2 starts with a circle chosen"
    e2e_note "Enter held for 1.5 s armed once and confirmed nothing"
    answer_question 2 5 keys
    end_section_to_page no-explanations  # the hint was given on this run's first page
    page_texts "$E2E_TMP/third.txt"
    [ "$(attempts)" = 3 ] || e2e_fail "the third section was not recorded: $(attempts) attempts"
    read -r answered yours < <(sqlite3 -separator ' ' "$history" \
        "SELECT answered, group_concat(yourans, '') FROM (SELECT answered, yourans FROM attempt JOIN answer ON answer.attempt = attempt.id WHERE attempt.id = (SELECT max(id) FROM attempt) ORDER BY position);")
    [ "$answered $yours" = "2 35" ] || e2e_fail "the third section was recorded as $answered answered, answers $yours"
    cmp -s "$E2E_TMP/third.txt" "$E2E_TMP/opened.txt" && e2e_fail "the new section's page is the opened attempt's"
    e2e_note "a section after an opened attempt shows its own page and is recorded: 2 answered (C, E)"
    e2e_click_twips "$page_win" 3240 6600 1095 255  # Quit
    e2e_answer_yes "Quit?"
    e2e_wait_exit 15
    [ "$(attempts)" = 3 ] || e2e_fail "opening an attempt recorded it again"
    exit 0
fi

e2e_run_outside_bus "history" Xvfb xdotool xwininfo import md5sum sqlite3 -- "$@"
