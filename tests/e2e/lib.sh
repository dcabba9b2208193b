# Shared steps of the end-to-end tests, sourced by session.sh, timeout.sh and atspi.sh: a private
# X server, a temporary home, the program, and xdotool/ImageMagick steps that wait for what they
# expect instead of sleeping. Screens are designed in twips, 15 to a pixel, and drawn at a factor
# (E2E_SCALE, in thousandths): 1000 at --zoom 100, the fit factor at --zoom fit, in the middle of
# the window when smaller than it. The program's windows open maximised at 0,0 (no window
# manager), so window and screen pixels coincide.
# shellcheck disable=SC2034,SC2154  # the titles and window ids are shared with the scripts

set -uo pipefail

E2E_PIDS=()
E2E_PROGRAM_PID=""
E2E_KEEP=${E2E_KEEP:-0}  # 1 keeps the temporary folder (home, logs, saved test) for a look
E2E_SCREEN=${E2E_SCREEN:-1280x1024}  # the X server's screen
E2E_ZOOM=${E2E_ZOOM:-100}            # the program's --zoom: 100 draws every screen as designed
E2E_SCALE=1000

e2e_fail()
{
    echo "FAIL: $*" >&2
    if [ -n "${E2E_TMP:-}" ] && [ -s "$E2E_TMP/program.log" ] && [ -z "${E2E_LOG_SHOWN:-}" ]; then
        echo "--- program output ---" >&2
        tail -n 40 "$E2E_TMP/program.log" >&2
    fi
    exit 1
}

e2e_note() { echo "-- $*"; }

# Exit code 77 tells CTest the test was skipped.
e2e_require()
{
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

e2e_cleanup()
{
    local pid i
    # Newest first: the program before the server it draws on.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        kill -0 "$pid" 2>/dev/null || continue
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [ -n "${E2E_TMP:-}" ] && [ "$E2E_KEEP" = 0 ]; then
        rm -rf "$E2E_TMP"
    elif [ -n "${E2E_TMP:-}" ] && [ -z "${E2E_INNER:-}" ]; then
        echo "-- kept $E2E_TMP"
    fi
}

# A temporary home with its own data, config and runtime folders; removed on exit.
e2e_setup()
{
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/catpractice-e2e.XXXXXX") || e2e_fail "no temporary folder"
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM
    export HOME="$E2E_TMP/home"
    export XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CONFIG_HOME="$HOME/.config"
    export XDG_CACHE_HOME="$HOME/.cache"
    export XDG_RUNTIME_DIR="$E2E_TMP/run"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    E2E_SAVED="$XDG_DATA_HOME/Velomark Learning/catpractice/savetestgre1v.dat"
    E2E_PYTHON=/usr/bin/python3
    [ -x "$E2E_PYTHON" ] || E2E_PYTHON=$(command -v python3) || e2e_fail "python3 is needed"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER
    # With no session bus named, libdbus would autolaunch one that outlives the program.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-session-bus"
}

# Runs COMMAND until it succeeds or SECONDS pass; returns 1 on timeout.
e2e_poll()
{
    local limit=$1
    shift
    local end=$(($(date +%s%N) + limit * 1000000000))
    while :; do
        "$@" && return 0
        [ "$(date +%s%N)" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# A display number well above those people and other scripts pick by hand (:0, :1, :99), free
# by its lock file; should another server take it first, Xvfb fails and the next is tried. Xvfb
# names the display on fd 3 once it accepts clients. -noreset: a server that resets when its last
# client leaves (the check below, the bus launcher) refuses whoever connects during the reset.
e2e_start_x()
{
    local fdfile="$E2E_TMP/displayfd" n pid
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        n=$((200 + RANDOM % 700))
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        : >"$fdfile"
        Xvfb ":$n" -displayfd 3 -screen 0 "${E2E_SCREEN}x24" -dpi 96 -nolisten tcp -noreset 3>"$fdfile" >"$E2E_TMP/xvfb.log" 2>&1 &
        pid=$!
        e2e_poll 20 e2e_x_settled "$fdfile" "$pid"
        if grep -q '^[0-9][0-9]*$' "$fdfile" && xwininfo -display ":$n" -root >/dev/null 2>&1; then
            E2E_PIDS+=("$pid")
            export DISPLAY=":$n"
            e2e_note "Xvfb on $DISPLAY"
            return 0
        fi
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    e2e_fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
}

# The server has either named its display or given up.
e2e_x_settled() { grep -q '^[0-9][0-9]*$' "$1" || ! kill -0 "$2" 2>/dev/null; }

# Starts the program at E2E_ZOOM, with E2E_ARGS; arguments are extra NAME=VALUE settings for the
# program only.
e2e_start_program()
{
    local zoom=(--zoom "$E2E_ZOOM")
    [ "${E2E_ZOOM_DEFAULT:-0}" = 1 ] && zoom=()  # as the program starts with nothing said
    env "$@" "$E2E_PROGRAM" "${zoom[@]}" ${E2E_ARGS:+$E2E_ARGS} >>"$E2E_TMP/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_PIDS+=($!)
}

# Waits until the program has ended by itself and checks it ended well.
e2e_wait_exit()
{
    local limit=${1:-15} rc
    e2e_poll "$limit" e2e_gone_pid "$E2E_PROGRAM_PID" || e2e_fail "the program did not exit within ${limit} s"
    wait "$E2E_PROGRAM_PID"
    rc=$?
    [ "$rc" = 0 ] || e2e_fail "the program exited with code $rc"
}

e2e_gone_pid() { ! kill -0 "$1" 2>/dev/null; }

# Prints the id of a shown window of the program whose title is TITLE, or starts with it and a
# blank: titles get " — <display name>" appended. getwindowname reads _NET_WM_NAME, which the
# splash (an empty title) only has.
e2e_find_window()
{
    local title=$1 id name found=""
    for id in $(xdotool search --onlyvisible --class '^catpractice$' 2>/dev/null); do
        name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
        [[ "$name" == "$title" || "$name" == "$title "* ]] && found=$id
    done
    [ -n "$found" ] && echo "$found"
}

# Waits for the window with this title and puts its id in E2E_WIN (not printed: a failure
# inside $(...) would end only that subshell).
e2e_wait_window()
{
    local title=$1 limit=${2:-15}
    e2e_poll "$limit" e2e_find_window "$title" >/dev/null || e2e_fail "no window \"$title\" within ${limit} s"
    E2E_WIN=$(e2e_find_window "$title") || e2e_fail "window \"$title\" vanished"
}

# (xwininfo without an id would wait for a click.)
e2e_viewable() { [ -n "$1" ] && xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
e2e_not_viewable() { ! e2e_viewable "$1"; }

e2e_wait_gone()
{
    local id=$1 what=$2 limit=${3:-15}
    e2e_poll "$limit" e2e_not_viewable "$id" || e2e_fail "$what is still open after ${limit} s"
}

# Keys go to the focused window; without a window manager nothing focuses a new window.
e2e_focus()
{
    local id=$1
    [ -n "$id" ] || e2e_fail "no window to focus"
    timeout 5 xdotool windowfocus --sync "$id" >/dev/null 2>&1 || e2e_fail "could not focus window $id"
}

e2e_key()
{
    local id=$1
    shift
    e2e_focus "$id"
    xdotool key --delay 20 "$@" || e2e_fail "xdotool key $* failed"
}

# Answers a message box with its default button (Return) and waits until it has closed.
e2e_answer_box()
{
    local title=$1 limit=${2:-15} id
    e2e_wait_window "$title" "$limit"
    id=$E2E_WIN
    e2e_key "$id" Return
    e2e_wait_gone "$id" "the \"$title\" box"
}

# Answers a Yes/No box with Yes (its default is No where Yes ends something) and waits until it
# has closed.
e2e_answer_yes()
{
    local title=$1 limit=${2:-15} id
    e2e_wait_window "$title" "$limit"
    id=$E2E_WIN
    e2e_key "$id" y  # the button's mnemonic
    e2e_wait_gone "$id" "the \"$title\" box"
}

# Pixels of a place designed in twips, at the screen's factor (edges converted, as the program
# does: to designed pixels, then scaled), from the design's corner; e2e_x and e2e_y from the
# window's, where the design stands (E2E_X0, E2E_Y0); e2e_s scales a length in designed pixels.
e2e_px() { echo $(((($1 + 7) / 15 * E2E_SCALE + 500) / 1000)); }
e2e_x() { echo $(($(e2e_px "$1") + E2E_X0)); }
e2e_y() { echo $(($(e2e_px "$1") + E2E_Y0)); }
e2e_s() { echo $((($1 * E2E_SCALE + 500) / 1000)); }
E2E_X0=0 E2E_Y0=0

# Sets E2E_SCALE for the window ID of a screen designed WIDTH x HEIGHT twips: the zoom's percent,
# or at fit the largest factor at which the design fits the window, never below 1; and E2E_X0,
# E2E_Y0: a design smaller than its window stands in the window's middle.
e2e_use_screen()
{
    local id=$1 w=$(($2 / 15)) h=$(($3 / 15)) geometry ww wh drawn
    geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ { print $2 }')
    ww=${geometry%x*} wh=${geometry#*x}
    [ -n "$ww" ] && [ -n "$wh" ] || e2e_fail "no geometry for window $id"
    if [ "$E2E_ZOOM" != fit ]; then
        E2E_SCALE=$((E2E_ZOOM * 10))
    else
        E2E_SCALE=$((ww * 1000 / w))
        [ $((wh * 1000 / h)) -lt "$E2E_SCALE" ] && E2E_SCALE=$((wh * 1000 / h))
        [ "$E2E_SCALE" -ge 1000 ] || E2E_SCALE=1000
    fi
    drawn=$(e2e_px "$2")
    E2E_X0=$((drawn < ww ? (ww - drawn) / 2 : 0))
    drawn=$(e2e_px "$3")
    E2E_Y0=$((drawn < wh ? (wh - drawn) / 2 : 0))
}
# The designed sizes, in twips, of the screens the steps below use.
readonly INTRO_DESIGN="9480 7980" TEST_DESIGN="9480 6765" PAGE_DESIGN="10830 7500"

e2e_click_twips()
{
    local id=$1 l=$2 t=$3 w=$4 h=$5
    local x=$((($(e2e_x "$l") + $(e2e_x $((l + w)))) / 2)) y=$((($(e2e_y "$t") + $(e2e_y $((t + h)))) / 2))
    xdotool mousemove --window "$id" "$x" "$y" click 1 || e2e_fail "click at $x,$y failed"
}

# Mean red, green and blue (0-255) of a screen rectangle in pixels.
e2e_mean_rgb()
{
    import -window root -crop "${3}x${4}+${1}+${2}" -depth 8 txt:- 2>/dev/null |
        awk -F'[(,)]' 'NR > 1 { r += $3; g += $4; b += $5; n++ } END { if (n) print int(r / n), int(g / n), int(b / n) }'
}

# A fingerprint of what a screen rectangle shows, to see it change.
e2e_region_hash() { import -window root -crop "${3}x${4}+${1}+${2}" -depth 8 txt:- 2>/dev/null | md5sum; }

e2e_screenshot()
{
    local file="$E2E_SHOTS/$1.png"
    import -window root "$file" 2>/dev/null || e2e_fail "screenshot $file failed"
    e2e_note "screenshot $file"
}

# --- The program's screens (places in twips, as designed) ---------------------------------------
# The steps below act on the windows whose ids the scripts keep in intro_win (introduction), test_win
# (test screen) and page_win (answer page).

readonly SPLASH_TITLE="GRE CAT Verbal Practice"  # the splash has no title of its own
readonly INTRO_TITLE="GMAT/GRE INTRODUCTION"
readonly TEST_TITLE="GMAT/GRE TEST"
readonly PAGE_TITLE="ANSWER PAGE:"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Test screen, wide layout (a 1280-pixel screen): passage positions move the circles right.
is_passage() { [[ $1 -ge 8 && $1 -le 10 || $1 -ge 12 && $1 -le 15 || $1 -ge 22 && $1 -le 25 ]]; }
circle_left() { if is_passage "$1"; then echo 4450; else echo 1080; fi; }
circle_top() { echo $((2900 + 600 * ($1 - 1))); }

# Prints the numbers (1-5) of the chosen circles of the question at POSITION, from one screen
# grab: Fusion draws a dark dot in a chosen circle; an empty one is white inside.
chosen_circles()
{
    local x top1 top5 c centres=""
    x=$(($(e2e_x "$(circle_left "$1")") + $(e2e_s 6)))
    top1=$(e2e_y "$(circle_top 1)")
    top5=$(e2e_y "$(circle_top 5)")
    for c in 1 2 3 4 5; do centres+="$(($(e2e_y "$(circle_top "$c")") - top1 + $(e2e_s 8))) "; done
    import -window root -crop "2x$((top5 - top1 + $(e2e_s 17)))+$x+$top1" -depth 8 txt:- 2>/dev/null |
        awk -F'[(,): ]+' -v centres="$centres" '
            BEGIN { n = split(centres, at, " "); for (c = 1; c <= n; c++) row[at[c]] = c }
            NR > 1 && ($2 in row) { sum[row[$2]] += $3; count[row[$2]]++ }
            END { for (c = 1; c <= n; c++) if (count[c] && sum[c] / count[c] < 128) printf "%d", c }'
}

circle_checked() { [ "$(chosen_circles "$1")" = "$2" ]; }

# After the first press Next Question asks to be confirmed and turns light yellow.
next_armed()
{
    local r g b
    read -r r g b < <(e2e_mean_rgb $(($(e2e_x 2380) + $(e2e_s 4))) $(($(e2e_y 6120) + $(e2e_s 4))) "$(e2e_s 8)" "$(e2e_s 12)")
    [ -n "$b" ] && [ $(((r + g) / 2 - b)) -gt 30 ]
}

questnum_hash() { e2e_region_hash "$(e2e_x 6240)" "$(e2e_y 120)" "$(e2e_s 137)" "$(e2e_s 17)"; }
questnum_changed() { [ "$(questnum_hash)" != "$1" ]; }

letters=(a b c d e)
click_next() { e2e_click_twips "$test_win" 2380 6120 1215 315; }

# answer_question POSITION CHOICE(1-5) mouse|keys : chooses, presses Next Question twice, waits for the next question.
answer_question()
{
    local pos=$1 choice=$2 how=$3 left top before
    left=$(circle_left "$pos")
    top=$(circle_top "$choice")
    before=$(questnum_hash)
    if [ "$how" = mouse ]; then
        e2e_click_twips "$test_win" "$left" "$top" 255 255
    elif [ $((pos % 2)) = 0 ]; then
        e2e_key "$test_win" "${letters[choice - 1]}"
    else
        e2e_key "$test_win" "$choice"  # 1 to 5 choose as the letters do
    fi
    e2e_poll 5 circle_checked "$pos" "$choice" || e2e_fail "question $pos: answer $choice ($how) was not chosen"
    if [ "$how" = mouse ]; then click_next; else e2e_key "$test_win" Return; fi
    e2e_poll 5 next_armed || e2e_fail "question $pos: the first Next Question ($how) did not ask to confirm"
    if [ "$how" = mouse ]; then click_next; else e2e_key "$test_win" Return; fi
    e2e_poll 5 questnum_changed "$before" || e2e_fail "question $pos: the second Next Question ($how) did not move on"
    e2e_poll 5 circle_unchecked_all "$((pos + 1))" || e2e_fail "question $((pos + 1)) starts with a circle chosen"
}

# A circle's outline is drawn where its place is (at any factor the outline stays thin, so the
# darkest pixel of the place tells, not the mean).
circle_drawn()
{
    local darkest
    darkest=$(import -window root -crop "$(e2e_s 17)x$(e2e_s 17)+$(e2e_x "$1")+$(e2e_y "$2")" -depth 8 txt:- 2>/dev/null |
        awk -F'[(,)]' 'NR > 1 { if (min == "" || $3 < min) min = $3 } END { print min }')
    [ -n "$darkest" ] && [ "$darkest" -lt 200 ]
}

circle_unchecked_all() { [ -z "$(chosen_circles "$1")" ]; }

# Green "Press to Start" and a grey "Save Test" tell that a screen has been painted.
painted_intro()
{
    local r g b
    read -r r g b < <(e2e_mean_rgb $(($(e2e_x 240) + $(e2e_s 6))) $(($(e2e_y 2280) + $(e2e_s 6))) "$(e2e_s 10)" "$(e2e_s 10)")
    [ -n "$g" ] && [ "$g" -gt $((r + 30)) ] && [ "$g" -gt $((b + 30)) ]
}

painted_page()
{
    local r g b
    read -r r g b < <(e2e_mean_rgb $(($(e2e_x 3240) + $(e2e_s 4))) $(($(e2e_y 6240) + $(e2e_s 3))) "$(e2e_s 8)" "$(e2e_s 8)")
    [ -n "$b" ] && [ "$r" -ge 150 ] && [ "$r" -le 235 ] && [ $((r - b)) -le 10 ] && [ $((b - r)) -le 10 ]
}

# Start-up: the splash, which a key ends, then the introduction.
start_to_introduction()
{
    local splash seen
    e2e_wait_window "$SPLASH_TITLE" 20
    splash=$E2E_WIN
    seen=$(now_ms)
    [ "${1:-}" = shoot ] && e2e_screenshot 01-splash
    e2e_key "$splash" space
    e2e_wait_window "$INTRO_TITLE" 10
    intro_win=$E2E_WIN
    e2e_use_screen "$intro_win" $INTRO_DESIGN
    # The splash would also end by itself 5.5 s after it appeared.
    [ $(($(now_ms) - seen)) -lt 5000 ] || e2e_fail "the splash did not close on a key"
    e2e_wait_gone "$splash" "the splash" 5
    e2e_poll 10 painted_intro || e2e_fail "the introduction was not drawn (no green Press to Start)"
}

save_and_quit()
{
    e2e_click_twips "$page_win" 3240 6240 1095 255  # Save Test
    e2e_poll 10 "$@" || e2e_fail "Save Test did not write $E2E_SAVED"
    e2e_click_twips "$page_win" 3240 6600 1095 255  # Quit
    e2e_answer_yes "Quit?"
    e2e_wait_exit 15
}

# The scripts' common start: PROGRAM [SCREENSHOT_FOLDER] from the command line (arguments as the
# script got them), a temporary home, and the folder for screenshots, if one is given.
e2e_program_and_shots()
{
    [ $# -ge 1 ] || { echo "usage: $0 PROGRAM [SCREENSHOT_FOLDER]" >&2; exit 2; }
    E2E_PROGRAM=$(realpath "$1") || e2e_fail "no program $1"
    [ -x "$E2E_PROGRAM" ] || e2e_fail "$E2E_PROGRAM is not executable"
    e2e_setup
    E2E_SHOTS=${2:-}
    [ -z "$E2E_SHOTS" ] || mkdir -p "$E2E_SHOTS" || e2e_fail "cannot create $E2E_SHOTS"
}

# Press to Start on the introduction, then the test screen with its first question drawn; its
# window id goes to test_win.
press_start()
{
    e2e_click_twips "$intro_win" 240 2280 1815 735  # Press to Start
    e2e_wait_window "$TEST_TITLE" 10
    test_win=$E2E_WIN
    e2e_use_screen "$test_win" $TEST_DESIGN
    e2e_poll 10 circle_drawn 1080 "$(circle_top 1)" || e2e_fail "the first question was not drawn"
}

# answer_questions mouse|keys CHOICE... : answers positions 1, 2, ... with these choices (1-5).
answer_questions()
{
    local how=$1 pos=0 choice
    shift
    for choice in "$@"; do
        pos=$((pos + 1))
        answer_question "$pos" "$choice" "$how"
    done
}

# The question number the section's journal in the history holds: the question on screen.
journal_qnum() { sqlite3 "${E2E_SAVED%/*}/history.sqlite" "SELECT qnum FROM journal;" 2>/dev/null; }
journal_at() { [ "$(journal_qnum)" = "$1" ]; }

# answer_section_by_keys CHOICE... : a whole section from question 1 on test_win, one choice (1-5)
# a question: its key, Enter to arm, Enter to confirm. Nothing is read off the screen, so any
# layout will do; each answer waits for the journal to move on, the last for the "End of Test"
# box, which it answers.
answer_section_by_keys()
{
    local pos=0 choice
    e2e_poll 10 journal_at 1 || e2e_fail "the section's journal is not at question 1: $(journal_qnum)"
    for choice in "$@"; do
        pos=$((pos + 1))
        e2e_key "$test_win" "$choice" Return Return
        [ "$pos" -lt $# ] || break
        e2e_poll 5 journal_at $((pos + 1)) || e2e_fail "question $pos: answer $choice did not move on ($(journal_qnum))"
    done
    e2e_answer_box "End of Test"
}

# End Section, Yes, the "Explanations" box where the test shows one (test 1), and the answer
# page drawn; its window id goes to page_win.
end_section_to_page()
{
    local explanations=${1:-explanations}
    e2e_click_twips "$test_win" 6700 6120 1215 315  # End Section
    pointer_aside
    e2e_answer_yes "Quit?"
    [ "$explanations" = explanations ] && e2e_answer_box "Explanations"
    e2e_wait_window "$PAGE_TITLE" 10
    page_win=$E2E_WIN
    e2e_use_screen "$page_win" $PAGE_DESIGN
    e2e_poll 10 painted_page || e2e_fail "the answer page was not drawn (no Save Test button)"
}

# Both answer pages are shot with the pointer over nothing, so that no hover differs.
pointer_aside() { xdotool mousemove $((${E2E_SCREEN%x*} - 10)) $((${E2E_SCREEN#*x} - 9)) || e2e_fail "xdotool mousemove failed"; }

saved_exists() { [ -s "$E2E_SAVED" ]; }
saved_stamp() { stat -c '%i %y %s' "$E2E_SAVED" 2>/dev/null; }
saved_changed() { [ "$(saved_stamp)" != "$1" ]; }

# --- Runs on a private session bus ---------------------------------------------------------------

# Runs this script again as `SCRIPT --inside-bus` under dbus-run-session, so that the session bus,
# the accessibility bus it starts and their daemons all end with the run. Their chatter goes to
# a log that is shown only when the run fails.
# e2e_run_outside_bus NAME TOOL... -- PROGRAM ARGS...: the outer half of a script that runs inside
# a session bus: the tools it needs (TOOL...) and a screen reader, the program with its
# screenshots, a private X server, and the calling script again with --inside-bus; "PASS: NAME"
# with the time it took, or a failure naming the run.
e2e_run_outside_bus()
{
    local name=$1 script t0
    script=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)/$(basename "${BASH_SOURCE[1]}")
    shift
    local tools=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do tools+=("$1"); shift; done
    [ "${1:-}" = -- ] && shift
    e2e_require "${tools[@]}"
    e2e_require_atspi
    e2e_program_and_shots "$@"
    e2e_start_x
    t0=$(now_ms)
    e2e_run_in_bus "$script" || e2e_fail "the $name run failed"
    echo "PASS: $name ($(($(now_ms) - t0)) ms)"
}

e2e_run_in_bus()
{
    local script=$1 rc pid
    export E2E_TMP E2E_PROGRAM E2E_PYTHON E2E_SAVED E2E_SHOTS
    dbus-run-session -- bash "$script" --inside-bus >"$E2E_TMP/bus.log" 2>&1 &
    E2E_PIDS+=($!)
    wait $!
    rc=$?
    # Should the inner run have been cut short, its program still goes (if that pid is still it).
    pid=$(cat "$E2E_TMP/program.pid" 2>/dev/null)
    if [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$E2E_PROGRAM" ]; then
        E2E_PIDS+=("$pid")
    fi
    if [ "$rc" = 0 ]; then
        grep -E '^(-- |read: )' "$E2E_TMP/bus.log"
    else
        cat "$E2E_TMP/bus.log" >&2
        E2E_LOG_SHOWN=1  # the inner run showed the program's output
    fi
    return "$rc"
}

# The inner half: asking for the accessibility bus starts it (at-spi-bus-launcher, activated on
# the session bus); a program started before it would find no bus and expose nothing.
e2e_inside_bus()
{
    trap e2e_cleanup EXIT
    E2E_KEEP=1 E2E_INNER=1  # the folder is the outer run's
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >"$E2E_TMP/a11y-address" 2>&1 || e2e_fail "no accessibility bus: $(cat "$E2E_TMP/a11y-address")"
}

e2e_require_atspi()
{
    e2e_require dbus-run-session dbus-send
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
    [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
}

# ---- Whole sections answered by keyboard (wholesections.sh, moresections.sh) ----
readonly PAGE_NAME="ANSWER PAGE: Click \"How to..\" for column explanations."
readonly HISTORY_TITLE="PAST RESULTS: every section you finished"
# Percentiles by section score 0-60: GRE Math's own, and the one the other sections share.
readonly MATH_PERCENTILES=(0 1 1 1 1 1 1 1 2 2 3 4 5 6 7 8 9 10 13 14 16 18 22 24 26 27 28 32 35 37 40 42 45 48 50
    54 57 59 61 63 66 68 72 73 74 76 78 80 84 86 89 90 92 94 94 97 97 97 97 97 97)
readonly PERCENTILES=(0 1 1 1 1 1 1 1 2 2 3 4 4 5 6 7 9 11 13 15 17 19 23 26 30 33 35 38 43 47 50 57 58 59 64 67
    73 76 78 81 83 85 87 90 91 92 94 95 96 97 97 98 99 99 99 99 99 99 99 99 99)

# The helpers a whole-section run uses inside its bus.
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
    # A GRE score reads 200 + 10 x the section score, a GMAT score the section score itself.
    if [ "$SCORE" -ge 200 ]; then sectscore=$(((SCORE - 200) / 10)); else sectscore=$SCORE; fi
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

