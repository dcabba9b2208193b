#!/usr/bin/env bash
# Reads the running program as a screen reader does: a private X server, a private session bus
# (dbus-run-session, so that no bus outlives the test) with the accessibility bus started on it,
# and atspi_check.py walking the program's accessible tree and pressing its buttons.
#
# usage: atspi.sh PROGRAM [BANK_JSON]   (the question bank built in; the source tree's by default)

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

if [ "${1:-}" = --inside-bus ]; then
    e2e_inside_bus
    e2e_start_program QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    echo "$E2E_PROGRAM_PID" >"$E2E_TMP/program.pid"
    e2e_wait_window "$SPLASH_TITLE" 20
    e2e_key "$E2E_WIN" space
    e2e_wait_window "$INTRO_TITLE" 10
    "$E2E_PYTHON" "$here/atspi_check.py" test-screen "$E2E_PROGRAM_PID" "$E2E_BANK" ||
        e2e_fail "the accessibility check failed"
    e2e_wait_exit 15  # atspi_check.py ends by pressing Quit and Yes
    exit 0
fi

[ $# -ge 1 ] || { echo "usage: $0 PROGRAM [BANK_JSON]" >&2; exit 2; }
E2E_PROGRAM=$(realpath "$1") || e2e_fail "no program $1"
[ -x "$E2E_PROGRAM" ] || e2e_fail "$E2E_PROGRAM is not executable"
e2e_require Xvfb xdotool xwininfo
e2e_require_atspi
export E2E_BANK
E2E_BANK=$(realpath "${2:-$here/../../src/bank/gre_verbal_1.json}") || e2e_fail "no question bank ${2:-}"
[ -r "$E2E_BANK" ] || e2e_fail "cannot read the question bank $E2E_BANK"
e2e_setup
E2E_PYTHON=/usr/bin/python3  # the one pyatspi is installed for
e2e_start_x
t0=$(now_ms)
e2e_run_in_bus "$here/atspi.sh" || e2e_fail "the accessibility run failed"
echo "PASS: atspi ($(($(now_ms) - t0)) ms)"
