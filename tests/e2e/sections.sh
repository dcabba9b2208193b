#!/usr/bin/env bash
# Choosing the section inside the program. A first start with no option and nothing chosen before
# opens on GRE Verbal 1, as always; Change Test on the introduction opens the grid of tests, where
# the keyboard alone picks GRE Math 1 (the tests not included are passed over); its introduction
# shows, Press to Start gives the GRE Math section, and its first question is drawn. The choice is
# kept: the next start, again with no option, opens on GRE Math.
#
# usage: sections.sh PROGRAM [SCREENSHOT_FOLDER]

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

readonly CHOOSER_TITLE="Change Test"
readonly CHOOSER_DESIGN="8940 5040"

e2e_require Xvfb xdotool xwininfo import sqlite3
e2e_program_and_shots "$@"
settings="$XDG_CONFIG_HOME/Velomark Learning/catpractice.conf"
e2e_start_x
t0=$(now_ms)

# The window's title ends with the program's name for the section in use.
titled() { [[ "$(xdotool getwindowname "$1" 2>/dev/null)" == *" $2" ]]; }

e2e_start_program
start_to_introduction
titled "$intro_win" "GRE CAT Verbal Practice" || e2e_fail "the first start is not on GRE Verbal: $(xdotool getwindowname "$intro_win")"

e2e_click_twips "$intro_win" 240 7500 1815 375  # Change Test
e2e_wait_window "$CHOOSER_TITLE" 10
chooser_win=$E2E_WIN
e2e_use_screen "$chooser_win" $CHOOSER_DESIGN
pointer_aside
[ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 30-change-test
# The focus starts on the test in use, GRE Verbal 1; three steps back reach GRE Math 1.
e2e_key "$chooser_win" shift+Tab shift+Tab shift+Tab Return
e2e_wait_gone "$chooser_win" "the grid of tests" 10
e2e_wait_window "$INTRO_TITLE" 10
intro_win=$E2E_WIN
e2e_use_screen "$intro_win" $INTRO_DESIGN
e2e_poll 10 titled "$intro_win" "GRE CAT Math Practice" ||
    e2e_fail "GRE Math's introduction did not show: $(xdotool getwindowname "$intro_win")"
e2e_poll 10 painted_intro || e2e_fail "GRE Math's introduction was not drawn"
e2e_poll 5 grep -qx 'test=gre-math/1' "$settings" || e2e_fail "the choice was not kept: $(cat "$settings" 2>&1)"

# The section's kind and test as its journal in the history holds them from its first question on;
# the question itself, drawn somewhere between the clock's line and the answers (where, the
# section's layout says), as dark text on the white screen.
journal() { sqlite3 "$history" "SELECT testkind || '/' || testnumber || '/' || qnum FROM journal;" 2>/dev/null; }
question_drawn()
{
    local darkest
    darkest=$(import -window root -crop "$(e2e_s 600)x$(e2e_s 100)+$(e2e_x 120)+$(e2e_y 600)" -depth 8 txt:- 2>/dev/null |
        awk -F'[(,)]' 'NR > 1 { if (min == "" || $3 < min) min = $3 } END { print min }')
    [ -n "$darkest" ] && [ "$darkest" -lt 100 ]
}
history=${E2E_SAVED%/*}/history.sqlite
e2e_click_twips "$intro_win" 240 2280 1815 735  # Press to Start
e2e_wait_window "$TEST_TITLE" 10
test_win=$E2E_WIN
e2e_use_screen "$test_win" $TEST_DESIGN
titled "$test_win" "GRE CAT Math Practice" || e2e_fail "the section is not GRE Math: $(xdotool getwindowname "$test_win")"
e2e_poll 10 question_drawn || e2e_fail "GRE Math's first question was not drawn"
journal_is() { [ "$(journal)" = "$1" ]; }
e2e_poll 10 journal_is 2/1/1 || e2e_fail "the section running is not GRE Math 1 at question 1: $(journal)"
[ -z "${E2E_SHOTS:-}" ] || e2e_screenshot 31-gre-math-first-question
kill "$E2E_PROGRAM_PID"
e2e_poll 15 e2e_gone_pid "$E2E_PROGRAM_PID" || e2e_fail "the program did not end on SIGTERM"

# The next start opens on the test chosen last.
e2e_start_program
e2e_wait_window "GRE CAT Math Practice" 20
e2e_key "$E2E_WIN" space
e2e_wait_window "$INTRO_TITLE" 10
titled "$E2E_WIN" "GRE CAT Math Practice" || e2e_fail "the next start is not on GRE Math: $(xdotool getwindowname "$E2E_WIN")"
echo "PASS: sections ($(($(now_ms) - t0)) ms)"
