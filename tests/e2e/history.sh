#!/usr/bin/env bash
# An attempt whose answer page has appeared is in the history, even if the program is killed the
# next instant: a section ended, the program killed with SIGKILL as soon as its page is drawn,
# and the history read with sqlite3; then a second section, recorded beside the first.
#
# usage: history.sh PROGRAM

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

e2e_require Xvfb xdotool xwininfo import md5sum sqlite3
e2e_program_and_shots "$@"
e2e_start_x
t0=$(now_ms)
history=${E2E_SAVED%/*}/history.sqlite
attempts() { sqlite3 "$history" "SELECT count(*) FROM attempt;" 2>/dev/null; }

section() {  # CHOICE... : a section answered with the keyboard, ended, its page drawn
    e2e_start_program
    start_to_introduction
    press_start
    answer_questions keys "$@"
    end_section_to_page
}

section 2 4 1
kill -KILL "$E2E_PROGRAM_PID"
wait "$E2E_PROGRAM_PID" 2>/dev/null
[ "$(attempts)" = 1 ] || e2e_fail "after SIGKILL the history holds \"$(attempts)\" attempts, not 1"
read -r answered qnum < <(sqlite3 -separator ' ' "$history" "SELECT answered, qnum FROM attempt;")
[ "$answered $qnum" = "3 4" ] || e2e_fail "the killed attempt reads $answered answered, qnum $qnum"
e2e_note "the attempt killed at its page is in the history: 3 answered"

section 5 5
save_and_quit saved_exists
[ "$(attempts)" = 2 ] || e2e_fail "after a second section the history holds \"$(attempts)\" attempts, not 2"
[ "$(sqlite3 "$history" "PRAGMA quick_check;")" = ok ] || e2e_fail "the history fails its integrity check"
echo "PASS: history ($(($(now_ms) - t0)) ms)"
