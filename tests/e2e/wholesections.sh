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

readonly PAGE_NAME="ANSWER PAGE: Click \"How to..\" for column explanations."
readonly HISTORY_TITLE="PAST RESULTS: every section you finished"
# Percentiles by section score 0-60: GRE Math's own, and the one the other sections share.
readonly MATH_PERCENTILES=(0 1 1 1 1 1 1 1 2 2 3 4 5 6 7 8 9 10 13 14 16 18 22 24 26 27 28 32 35 37 40 42 45 48 50
    54 57 59 61 63 66 68 72 73 74 76 78 80 84 86 89 90 92 94 94 97 97 97 97 97 97)
readonly PERCENTILES=(0 1 1 1 1 1 1 1 2 2 3 4 4 5 6 7 9 11 13 15 17 19 23 26 30 33 35 38 43 47 50 57 58 59 64 67
    73 76 78 81 83 85 87 90 91 92 94 95 96 97 97 98 99 99 99 99 99 99 99 99 99)

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    atspi() { "$E2E_PYTHON" "$here/atspi_check.py" "$1" "$E2E_PROGRAM_PID" "${@:2}"; }
    # start PROGRAM_TITLE [OPTIONS]: the program, its splash ended with a key, the introduction.
    start() {
        E2E_ARGS=${2:-}
        e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
        echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
        e2e_wait_window "$1" 20  # the splash, titled with the program's name
        e2e_key "$E2E_WIN" space
        e2e_wait_window "$INTRO_TITLE" 10
        intro_win=$E2E_WIN
        e2e_use_screen "$intro_win" $INTRO_DESIGN
        e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn"
    }
    # choices COUNT: a spread of answers, 1 to 4 (a comparison has no E), one digit each.
    choices() { local p; for ((p = 1; p <= $1; p++)); do printf '%d' $(((p * 7 + p / 3) % 4 + 1)); done; }
    # A section answered from Press to Start to its page.
    section() {  # ANSWERS explanations|no-explanations
        e2e_click_twips "$intro_win" 240 2280 1815 735  # Press to Start
        e2e_wait_window "$TEST_TITLE" 10
        test_win=$E2E_WIN
        # shellcheck disable=SC2046  # one word a digit
        answer_section_by_keys $(grep -o . <<<"$1")
        [ "$2" = explanations ] && e2e_answer_box "Explanations"
        e2e_wait_window "$PAGE_TITLE" 10
        page_win=$E2E_WIN
        e2e_use_screen "$page_win" $PAGE_DESIGN
        e2e_poll 10 painted_page || e2e_fail "the answer page was not drawn"
        # Every key counted: the history holds the section with each answer as given.
        [ "$(recorded)" = "$1" ] || e2e_fail "the history holds the answers $(recorded), not $1"
    }
    recorded() {
        sqlite3 "${E2E_SAVED%/*}/history.sqlite" "SELECT group_concat(yourans, '') FROM (SELECT yourans FROM answer
            WHERE attempt = (SELECT max(id) FROM attempt) ORDER BY position);" 2>&1
    }
    # check_page NAME ROWS PERCENTILE_TABLE...: the page's numbered rows are 1 to ROWS, and its
    # score shows the percentile of that table; SCORE is the score shown.
    check_page() {
        local name=$1 rows=$2 file="$E2E_TMP/$1.txt" sectscore percentile
        shift 2
        atspi texts "$PAGE_NAME" >"$file" || e2e_fail "the $name page could not be read: $(cat "$file")"
        [ "$(grep -E '^[0-9]+\.$' "$file" | tr -d . | paste -sd ' ')" = "$(seq -s ' ' 1 "$rows")" ] ||
            e2e_fail "the $name page's rows are not 1 to $rows: $(grep -E '^[0-9]+\.$' "$file" | paste -sd ' ')"
        IFS='|' read -r SCORE percentile out < <(sed -n 's/^SECTION SCORE: *//p' "$file")
        # The page writes each number after a blank.
        [[ "$SCORE" =~ ^[0-9]+$ && "$percentile" =~ ^Percentile:\ +([0-9]+)%$ ]] ||
            e2e_fail "the $name page's score reads \"$(grep -m1 '^SECTION SCORE' "$file")\""
        percentile=${BASH_REMATCH[1]}
        sectscore=$(((SCORE - 200) / 10))
        [ "$percentile" = "${*:sectscore + 1:1}" ] ||
            e2e_fail "the $name page shows the $percentile percentile for $SCORE, not ${*:sectscore + 1:1}"
        [[ "$out" =~ ^Out\ of\ +$rows,\ +[0-9]+\ correct$ ]] || e2e_fail "the $name page's score says \"$out\""
        e2e_note "read: the $name page has $rows rows, $SCORE, percentile $percentile"
    }
    # Quit and Yes; a build that offers more tests asks once more after GRE Math 1: No.
    quit_page() {
        e2e_click_twips "$page_win" 3240 6600 1095 255  # Quit
        e2e_answer_yes "Quit?"
        e2e_poll 15 quit_settled || e2e_fail "the program neither ended nor asked again after Quit"
        if e2e_find_window "Quit?" >/dev/null; then e2e_key "$(e2e_find_window "Quit?")" n; fi
        e2e_wait_exit 15
    }
    quit_settled() { e2e_gone_pid "$E2E_PROGRAM_PID" || e2e_find_window "Quit?" >/dev/null; }

    # GRE Math 1 from the grid of tests: the focus starts on GRE Verbal 1, and one step back
    # passes over the tests not carried to GRE Math 1.
    start "GRE CAT Verbal Practice"
    e2e_click_twips "$intro_win" 240 7500 1815 375  # Change Test
    e2e_wait_window "Change Test" 10
    chooser_win=$E2E_WIN
    e2e_key "$chooser_win" shift+Tab Return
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

e2e_require Xvfb xdotool xwininfo import sqlite3
e2e_require_atspi
e2e_program_and_shots "$@"
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/wholesections.sh" || e2e_fail "the whole-section runs failed"
echo "PASS: whole sections ($(($(now_ms) - t0)) ms)"
