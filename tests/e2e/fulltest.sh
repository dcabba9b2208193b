#!/usr/bin/env bash
# A full GRE test as a student sits it, by keyboard. Started with --full-test --test 1: GRE
# Verbal 1, two answers, End Section; the screen between sections, Enter (Continue); GRE Math 1,
# two answers, and the program is killed with SIGKILL. Started again, it offers the full test at
# GRE Math's question 3; Enter resumes it there, paused; one answer more, End Section, Enter;
# GRE Analytical 1, one answer, End Section: the score report. The history holds three attempts
# under one full-test id, in order, with the answers given (read with sqlite3), and the report
# and Past Results' full tests say the scores of those attempts (read through AT-SPI). From the
# report, Enter opens GRE Verbal's answer page and Esc comes back; Esc again, the introduction.
#
# usage: fulltest.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly BETWEEN_TITLE="Between sections" REPORT_TITLE="SCORE REPORT"

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    history=${E2E_SAVED%/*}/history.sqlite
    q() { sqlite3 -separator ' ' "$history" "$1" 2>&1; }
    # answer CHOICE... : answers on test_win by keys, each waiting for the journal to move on.
    answer() {
        local at choice
        at=$(journal_qnum)
        for choice in "$@"; do
            e2e_key "$test_win" "$choice" Return Return
            at=$((at + 1))
            e2e_poll 5 journal_at "$at" || e2e_fail "answer $choice did not move on to question $at ($(journal_qnum))"
        done
    }
    # The test screen of the next section, its first question's journal written.
    next_section() {
        e2e_wait_window "$TEST_TITLE" 10
        test_win=$E2E_WIN
        e2e_use_screen "$test_win" $TEST_DESIGN
        e2e_poll 10 journal_at "${1:-1}" || e2e_fail "the section's journal is not at question ${1:-1}: $(journal_qnum)"
    }
    end_section() {  # End Section and Yes, then the screen between sections or the report
        e2e_click_twips "$test_win" 6700 6120 1215 315
        pointer_aside
        e2e_answer_yes "Quit?"
        e2e_wait_window "$1" 10
    }

    start "GRE CAT Verbal Practice" "--full-test --test 1"
    press_start
    answer 2 4
    end_section "$BETWEEN_TITLE"
    between=$E2E_WIN
    [ -n "$E2E_SHOTS" ] && e2e_screenshot fulltest-between
    read -r stage done attempts < <(q "SELECT stage, done, (SELECT count(*) FROM attempt WHERE fulltest = fulltest.id) FROM fulltest;")
    [ "$stage $done $attempts" = "2 1 1" ] || e2e_fail "between sections, the full test is kept as $stage $done $attempts"
    e2e_note "GRE Verbal 1 ended: kept in the history, the break before GRE Math"
    e2e_key "$between" Return  # Continue
    e2e_wait_gone "$between" "the screen between sections"
    next_section
    answer 1 3
    sleep 1
    kill -KILL "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    e2e_note "killed in GRE Math at question 3"

    start "GRE CAT Verbal Practice"
    e2e_wait_window "Interrupted full test" 20
    box=$E2E_WIN
    text=$(atspi box-text "Interrupted full test") || e2e_fail "the box could not be read: $text"
    [[ "$text" =~ ^Full\ GRE\ Test\ 1\ was\ interrupted\ in\ GRE\ Math\ at\ question\ 3\ with\ [0-9]+\ minutes\ [0-9]+\ seconds\ left\.\ Resume\ it\?$ ]] ||
        e2e_fail "the box says \"$text\""
    e2e_note "read: \"$text\""
    e2e_key "$box" Return  # Yes, the default
    e2e_wait_gone "$box" "the Interrupted full test box"
    e2e_answer_box "Pause"
    next_section 3
    answer 2
    end_section "$BETWEEN_TITLE"
    e2e_key "$E2E_WIN" Return
    next_section
    answer 1
    end_section "$REPORT_TITLE"
    report=$E2E_WIN
    [ -n "$E2E_SHOTS" ] && e2e_screenshot fulltest-report

    # Three attempts of one full test, in order, with the answers given; the full test is over.
    read -r ids kinds answered answers < <(q "SELECT count(DISTINCT fulltest), group_concat(testkind, ''),
        group_concat(answered, ''), group_concat(yours, '/') FROM (SELECT fulltest, testkind, answered,
        (SELECT group_concat(yourans, '') FROM (SELECT yourans FROM answer WHERE attempt = attempt.id AND tminutes IS NOT NULL ORDER BY position)) AS yours
        FROM attempt ORDER BY id);")
    [ "$ids $kinds $answered $answers" = "1 324 231 24/132/1" ] ||
        e2e_fail "the history holds: $ids full test(s), sections $kinds, answered $answered, answers $answers"
    [ "$(q "SELECT count(*) FROM attempt WHERE fulltest IS NULL;")" = 0 ] || e2e_fail "a section has no full test"
    [ "$(q "SELECT stage, done FROM fulltest;")" = "3 3" ] || e2e_fail "the full test is kept as $(q "SELECT stage, done FROM fulltest;")"
    [ "$(q "SELECT count(*) FROM journal;")" = 0 ] || e2e_fail "a journal outlived its section"
    e2e_note "the history: GRE Verbal, Math and Analytical 1 under one full test, 2, 3 and 1 answered"

    # The report says the attempts' scores (as their pages show them: 200 + 10 x the section score).
    read -r verbal math analytical < <(q "SELECT group_concat(200 + 10 * sectscore, ' ') FROM (SELECT sectscore FROM attempt ORDER BY id);")
    atspi texts "$REPORT_TITLE" >"$E2E_TMP/report.txt" || e2e_fail "the report could not be read: $(cat "$E2E_TMP/report.txt")"
    for want in "SCORE REPORT" "$verbal" "$math" "$analytical" "2 of 30" "3 of 28" "1 of 35"; do
        grep -qxF -- "$want" "$E2E_TMP/report.txt" || e2e_fail "the report does not say \"$want\": $(paste -sd '|' "$E2E_TMP/report.txt")"
    done
    e2e_note "read: the report gives $verbal, $math and $analytical"

    # GRE Verbal's answer page from the report (its button has the focus), and back with Esc.
    e2e_key "$report" Return
    e2e_answer_box "Explanations"
    e2e_wait_window "$PAGE_TITLE" 10
    page_win=$E2E_WIN
    e2e_use_screen "$page_win" $PAGE_DESIGN
    e2e_poll 10 painted_page || e2e_fail "the answer page was not drawn"
    e2e_key "$page_win" Escape
    e2e_poll 10 e2e_viewable "$report" || e2e_fail "Esc on the answer page did not go back to the report"
    e2e_key "$report" Escape
    e2e_wait_window "$INTRO_TITLE" 10
    intro_win=$E2E_WIN
    e2e_note "the report opened GRE Verbal's page, and Esc came back, then to the introduction"

    # Past Results: the full test as one line with its three scores.
    atspi press "$INTRO_TITLE" "Past Results" || e2e_fail "Past Results could not be pressed"
    e2e_wait_window "$HISTORY_TITLE" 10
    atspi table "$HISTORY_TITLE" "Your full tests" >"$E2E_TMP/full.txt" ||
        e2e_fail "the full tests could not be read: $(cat "$E2E_TMP/full.txt")"
    IFS=$'\t' read -r -a line < <(sed -n 2p "$E2E_TMP/full.txt")
    [ "$(wc -l <"$E2E_TMP/full.txt")" = 2 ] && [ "${line[0]}" = "Full GRE Test 1" ] &&
        [ "${line[3]} ${line[4]} ${line[5]}" = "$verbal $math $analytical" ] ||
        e2e_fail "Past Results' full tests read: $(cat "$E2E_TMP/full.txt")"
    e2e_note "read: Past Results lists Full GRE Test 1 with ${line[3]}, ${line[4]} and ${line[5]}"
    kill "$E2E_PROGRAM_PID"
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    exit 0
fi

e2e_run_outside_bus "full test" Xvfb xdotool xwininfo import sqlite3 -- "$@"
