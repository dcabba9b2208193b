#!/usr/bin/env bash
# Start-up time and peak memory of the program beside a bare Qt Widgets window (the floor), in
# one run under one Xvfb: time from launch until the first window is mapped (the splash), and
# the peak resident memory (VmHWM) two seconds later. Medians of several launches.
#   bench/startup_memory.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
source "$(dirname "$0")/xserver.sh"

# One launch: prints "milliseconds-to-window peak-kB".
launch() {
  local start pid ms kb
  start=$(date +%s%N)
  DISPLAY=$d HOME=$home XDG_RUNTIME_DIR=$home "$1" >/dev/null 2>&1 & pid=$!
  until DISPLAY=$d xdotool search --onlyvisible --pid $pid >/dev/null 2>&1; do sleep 0.002; done
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  sleep 2
  kb=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  echo "$ms $kb"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure() {  # program -> "median-ms median-kB"
  local out
  out=$(for i in $(seq "$runs"); do launch "$1"; done)
  echo "$(echo "$out" | awk '{print $1}' | median) $(echo "$out" | awk '{print $2}' | median)"
}

read -r floor_ms floor_kb < <(measure "$build/bench/bench_minimal_window")
read -r prog_ms prog_kb < <(measure "$build/catpractice")
awk -v fm="$floor_ms" -v fk="$floor_kb" -v pm="$prog_ms" -v pk="$prog_kb" -v n="$runs" 'BEGIN {
  printf "medians of %d launches under Xvfb\n", n
  printf "%-22s %8s %12s\n", "", "to window", "peak memory"
  printf "%-22s %6d ms %9.1f MB\n", "bare Qt window", fm, fk / 1024
  printf "%-22s %6d ms %9.1f MB\n", "catpractice (splash)", pm, pk / 1024
  printf "%-22s %8.2fx %11.2fx\n", "ratio", pm / fm, pk / fk
}'
