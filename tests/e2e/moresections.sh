#!/usr/bin/env bash
# The GMAT's two sections and the GRE's later tests, each a whole section answered with the
# keyboard. GMAT Quantitative 1 (--section): How to buy on its introduction, 37 rows, a GMAT score
# (1 to 60) with its percentile, and Save Test writes savetestgmat1q.dat. GMAT Verbal 1
# (--section): 41 rows and the right answers of its three groups under the score, each of its
# caption's total. GRE Math 2 and 3 and GRE Analytical 3, chosen in the grid of tests by keyboard:
# 28, 28 and 35 rows. The pages are read through AT-SPI.
#
# usage: moresections.sh PROGRAM

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    # grid KEY...: Change Test, these keys from the test in use, Enter; the chosen test's
    # introduction.
    grid() {
        e2e_click_twips "$intro_win" 240 7500 1815 375  # Change Test
        e2e_wait_window "Change Test" 10
        chooser_win=$E2E_WIN
        e2e_key "$chooser_win" "$@" Return
        e2e_wait_gone "$chooser_win" "the grid of tests" 10
        e2e_wait_window "$INTRO_TITLE" 10
        intro_win=$E2E_WIN
        e2e_use_screen "$intro_win" $INTRO_DESIGN
        e2e_poll 10 painted_intro || e2e_fail "the chosen test's introduction was not drawn"
    }
    # titled TITLE: the introduction's title, as a screen reader reads it.
    titled() { atspi texts "$INTRO_TITLE" | grep -xF "$1" >/dev/null; }
    saved_gmat() { [ -s "${E2E_SAVED%/*}/savetestgmat1q.dat" ]; }

    # GMAT Quantitative 1, the free test: How to buy, four tiers, the GMAT score.
    start "GMAT CAT Quantitative Practice" "--section gmat-quantitative"
    [[ "$(xdotool getwindowname "$intro_win")" == *" GMAT CAT Quantitative Practice" ]] ||
        e2e_fail "the introduction's window is $(xdotool getwindowname "$intro_win")"
    atspi press "$INTRO_TITLE" "How to buy" || e2e_fail "How to buy could not be pressed"
    e2e_poll 5 titled "Math Section Test  1 : V. 8.0 10/01" ||
        e2e_fail "the introduction's title is not GMAT Quantitative 1's: $(atspi texts "$INTRO_TITLE" | head -3)"
    e2e_poll 5 eval 'atspi texts "$INTRO_TITLE" | grep "There are two options:" >/dev/null' ||
        e2e_fail "How to buy shows no text"
    t=$(now_ms)
    section "$(choices 37)" explanations
    check_page "GMAT Quantitative" 37 "${PERCENTILES[@]}"
    [ "$SCORE" -ge 1 ] && [ "$SCORE" -le 60 ] || e2e_fail "a GMAT score of $SCORE"
    e2e_click_twips "$page_win" 3240 6240 1095 255  # Save Test
    e2e_poll 10 saved_gmat || e2e_fail "Save Test did not write savetestgmat1q.dat"
    quit_page
    e2e_note "GMAT Quantitative 1: a section of 37 in $(($(now_ms) - t)) ms, saved in savetestgmat1q.dat"

    # GMAT Verbal 1: its groups under the score.
    start "GMAT CAT Verbal Practice" "--section gmat-verbal"
    t=$(now_ms)
    section "$(choices 41)" explanations
    check_page "GMAT Verbal" 41 "${PERCENTILES[@]}"
    groups=$(grep -A2 -E '^Reading Comp:' "$E2E_TMP/GMAT Verbal.txt" | tr -d '\r' | tr -s ' ' | paste -sd '|')
    [[ "$groups" =~ ^Reading\ Comp:\ [0-9]+\ of\ 14\|Grammar:\ [0-9]+\ of\ 12\|Reasoning:\ [0-9]+\ of\ 15$ ]] ||
        e2e_fail "the groups under the score read \"$groups\""
    quit_page
    e2e_note "GMAT Verbal 1: a section of 41 in $(($(now_ms) - t)) ms; $groups"

    # GRE Math 2 and GRE Analytical 3 from the grid, by keyboard: the focus starts on the test in
    # use; the buttons go column by column, the series' nine and then the GMAT's.
    start "GRE CAT Verbal Practice"
    grid shift+Tab shift+Tab  # GRE Verbal 1 to GRE Math 2
    e2e_poll 5 titled "GRE-Math Section Test 2 : V. 8.0 10/01" || e2e_fail "the grid did not give GRE Math 2"
    t=$(now_ms)
    section "$(choices 28)" no-explanations  # the hint is test 1's
    check_page "GRE Math 2" 28 "${MATH_PERCENTILES[@]}"
    e2e_key "$page_win" Escape  # Back to Introduction
    e2e_poll 10 e2e_viewable "$intro_win" || e2e_fail "Esc on the answer page did not go back to the introduction"
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn again"
    e2e_note "GRE Math 2 from the grid: a section of 28 in $(($(now_ms) - t)) ms, Esc back to the introduction"
    grid Tab  # GRE Math 2 to GRE Math 3
    e2e_poll 5 titled "GRE-Math Section Test 3 : V. 8.0 10/01" || e2e_fail "the grid did not give GRE Math 3"
    t=$(now_ms)
    section "$(choices 28)" no-explanations
    check_page "GRE Math 3" 28 "${MATH_PERCENTILES[@]}"
    e2e_key "$page_win" Escape
    e2e_poll 10 e2e_viewable "$intro_win" || e2e_fail "Esc on GRE Math 3's answer page did not go back to the introduction"
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn again"
    e2e_note "GRE Math 3 from the grid: a section of 28 in $(($(now_ms) - t)) ms"
    grid Tab Tab Tab Tab Tab Tab  # GRE Math 3 to GRE Analytical 3
    e2e_poll 5 titled "GRE-Analytical Section Test  3: V. 8.0 10/01" || e2e_fail "the grid did not give GRE Analytical 3"
    t=$(now_ms)
    section "$(choices 35)" no-explanations
    check_page "GRE Analytical 3" 35 "${PERCENTILES[@]}"
    quit_page
    e2e_note "GRE Analytical 3 from the grid: a section of 35 in $(($(now_ms) - t)) ms"
    exit 0
fi

e2e_run_outside_bus "more sections" Xvfb xdotool xwininfo import sqlite3 -- "$@"
