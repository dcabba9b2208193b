#!/usr/bin/env bash
# CPU use of the real program under Xvfb: 30 s idle on the introduction screen, then 30 s of a
# running section, the screens fitted to the screen (BENCH_SCREEN, 1920x1080 unless set). Reads
# the kernel's per-thread CPU time (ns) and wake-ups (context switches), and the peak memory with
# the introduction on screen (the splash, then the introduction and the window icon).
#   bench/cpu_section.sh [build/catpractice] [seconds]
set -euo pipefail
prog=${1:-build/catpractice}
secs=${2:-30}
source "$(dirname "$0")/xserver.sh"
DISPLAY=$d HOME=$home XDG_RUNTIME_DIR=$home "$prog" >"$home/log" 2>&1 & pp=$!
sleep 1.5

# The GUI thread's CPU time in ns and its wake-ups (context switches); the whole process's CPU
# time in clock ticks (coarser, but it keeps the time of threads that have ended).
cpu_ns() { awk '{print $1}' /proc/$pp/task/$pp/schedstat; }
wakeups() { awk '/_ctxt_switches/ {s += $2} END {print s}' /proc/$pp/task/$pp/status; }
proc_ticks() { awk '{print $14 + $15}' /proc/$pp/stat; }
measure() {  # label
  local c0 w0 p0 c1 w1 p1
  c0=$(cpu_ns); w0=$(wakeups); p0=$(proc_ticks); sleep "$secs"; c1=$(cpu_ns); w1=$(wakeups); p1=$(proc_ticks)
  awk -v l="$1" -v c=$((c1 - c0)) -v w=$((w1 - w0)) -v p=$((p1 - p0)) -v s="$secs" -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "%-28s GUI thread %6.3f %% of one core, %5.1f wake-ups/s; whole process %5.2f %%\n",
            l, c / (s * 1e7), w / s, 100 * p / (hz * s)}'
}

w=$(DISPLAY=$d xdotool search --onlyvisible --pid $pp | tail -n 1)
DISPLAY=$d xdotool windowfocus --sync "$w" key space   # end the splash
sleep 1
measure "introduction screen, idle:"
awk '/VmHWM/ {printf "%-28s %.1f MB\n", "peak memory by then:", $2 / 1024}' /proc/$pp/status
# Press to Start, designed at 76,176 pixels on an introduction of 632 x 496, fitted to the screen.
read -r x y < <(awk -v s="$screen" 'BEGIN { split(s, wh, "x"); f = wh[1] / 632; if (wh[2] / 496 < f) f = wh[2] / 496
                                            if (f < 1) f = 1; printf "%d %d\n", 76 * f, 176 * f }')
DISPLAY=$d xdotool mousemove "$x" "$y" click 1
sleep 1
measure "section running:"
