#!/usr/bin/env bash
# Whole sections of the other tests, every question answered with the keyboard. GRE Math 1,
# chosen in the grid of tests: its page has 28 rows and the GRE Math percentile with its score.
# GRE Analytical 1 (--section): Past Results lists the GRE Math attempt with the score its page
# showed, and the section's page has 35 rows. GRE Verbal 3 (--section, --test): 30 rows, and Save
# Test writes that test's own file with the answers given. The pages are read through AT-SPI.
#
# usage: wholesections.sh PROGRAM

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    # GRE Math 1 from the grid of tests: the focus starts on GRE Verbal 1, and three steps back
    # reach GRE Math 1.
    start "GRE CAT Verbal Practice"
    e2e_click_twips "$intro_win" 240 7500 1815 375  # Change Test
    e2e_wait_window "Change Test" 10
    chooser_win=$E2E_WIN
    e2e_key "$chooser_win" shift+Tab shift+Tab shift+Tab Return
    e2e_wait_gone "$chooser_win" "the grid of tests" 10
    e2e_wait_window "$INTRO_TITLE" 10
    intro_win=$E2E_WIN
    e2e_poll 10 painted_intro || e2e_fail "GRE Math's introduction was not drawn"
    [[ "$(xdotool getwindowname "$intro_win")" == *" GRE CAT Math Practice" ]] ||
        e2e_fail "the grid did not give GRE Math: $(xdotool getwindowname "$intro_win")"
    t=$(now_ms)
    section "$(choices 28)" explanations
    check_page "GRE Math" 28 "${MATH_PERCENTILES[@]}"
    math_score=$SCORE
    quit_page
    e2e_note "GRE Math 1: a section of 28 in $(($(now_ms) - t)) ms"

    # GRE Analytical 1; first, the GRE Math attempt in Past Results.
    start "GRE CAT Analytical Practice" "--section gre-analytical --test 1"
    atspi press "$INTRO_TITLE" "Past Results" || e2e_fail "Past Results could not be pressed"
    e2e_wait_window "$HISTORY_TITLE" 10
    atspi table "$HISTORY_TITLE" "Your attempts" >"$E2E_TMP/table.txt" ||
        e2e_fail "the history's table could not be read: $(cat "$E2E_TMP/table.txt")"
    IFS=$'\t' read -r -a newest < <(sed -n 2p "$E2E_TMP/table.txt")
    [ "$(wc -l <"$E2E_TMP/table.txt")" = 2 ] && [ "${newest[1]}" = "GRE Math" ] && [ "${newest[5]}" = "$math_score" ] &&
        [[ "${newest[7]}" == *" of 28" ]] ||
        e2e_fail "Past Results lists, after the GRE Math page showed $math_score: $(cat "$E2E_TMP/table.txt")"
    e2e_note "read: Past Results lists ${newest[1]} ${newest[5]} (${newest[7]})"
    e2e_key "$E2E_WIN" Escape  # back to the introduction
    e2e_poll 10 e2e_viewable "$intro_win" || e2e_fail "Escape did not go back to the introduction"
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn again"
    t=$(now_ms)
    section "$(choices 35)" explanations
    check_page "GRE Analytical" 35 "${PERCENTILES[@]}"
    quit_page
    e2e_note "GRE Analytical 1: a section of 35 in $(($(now_ms) - t)) ms"

    # GRE Verbal 3, its answers saved in its own file.
    E2E_SAVED=${E2E_SAVED%/*}/savetestgre3v.dat
    start "GRE CAT Verbal Practice" "--section gre-verbal --test 3"
    answers=$(choices 30)
    section "$answers" no-explanations
    check_page "GRE Verbal 3" 30 "${PERCENTILES[@]}"
    save_and_quit saved_exists
    # Line 1: ability, question count, question after the last; then a line a position, the
    # answer second; the positions past 30 empty.
    saved=$(tr -d '\r' <"$E2E_SAVED" | awk -F, 'NR == 1 { print $2 "," $3 } NR > 1 && NR <= 31 { printf "%s", $2 }
        NR > 31 && $0 != ",,,," { print " " NR ": " $0 } END { print " " NR " lines" }' | paste -sd ' ')
    [ "$saved" = "30,31 $answers 42 lines" ] ||
        e2e_fail "savetestgre3v.dat reads \"$saved\", not \"30,31 $answers 42 lines\""
    others=$(find "${E2E_SAVED%/*}" -name 'savetest*' ! -name savetestgre3v.dat)
    [ -z "$others" ] || e2e_fail "other saved tests were written: $others"
    e2e_note "savetestgre3v.dat holds the 30 answers given"
    exit 0
fi

e2e_run_outside_bus "whole sections" Xvfb xdotool xwininfo import sqlite3 -- "$@"
