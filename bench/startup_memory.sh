#!/usr/bin/env bash
# Start-up time and peak memory of the program beside a bare Qt Widgets window of the splash's size
# (the floor), under one Xvfb: the time from exec until the first window is mapped (the splash), and
# the peak resident memory (VmHWM) two seconds after that. Each run launches, one after another,
# the bare window and the program three ways: as built (every bank it ships, no history), carrying
# twelve banks (bench_catpractice_banks), and as built with 10,000 attempts in its history. A
# program's ratios are taken to the bare window of the same run; the table shows their median and
# their spread (lowest to highest) over the runs, and the medians of the figures themselves. The
# processor time to the window (every thread) is shown too: a busy machine disturbs it less than
# the wall clock.
#   bench/startup_memory.sh [build-folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-11}
for t in "$build/bench/firstwindow" "$build/bench/bench_minimal_window" "$build/catpractice" \
         "$build/bench_catpractice_banks" "$build/bench/bench_history"; do
  [ -x "$t" ] || { echo "needs $t (build the project and its benchmarks first)"; exit 2; }
done
source "$(dirname "$0")/xserver.sh"

# The build with twelve GRE Verbal banks carries what it says: --test refuses 13 and names the twelve.
said=$(QT_QPA_PLATFORM=offscreen HOME=$home "$build/bench_catpractice_banks" --section gre-verbal --test 13 2>&1 || true)
[[ "$said" == *"gre-verbal (tests 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)"* ]] || { echo "12 banks? $said"; exit 1; }

# A home whose history holds 10,000 attempts (each a finished section with 30 answers).
full=$home/full
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$home "$build/bench/bench_history" --fill \
  "$full/.local/share/Velomark Learning/catpractice/history.sqlite" 10000 >/dev/null

launch() {  # label home program -> "label ms cpu-ms kB"
  echo "$1 $(DISPLAY=$d HOME=$2 XDG_RUNTIME_DIR=$home "$build/bench/firstwindow" 2000 "$3")"
}

# The programs' own files are dropped from the page cache and read again by a first launch of
# each, which is not counted: a file just written by the linker sits in the cache in large pieces
# (large folios), and the kernel maps a whole piece into a program that touches any of it, so the
# resident size of a program's file would depend on how it was last written rather than on what
# the program reads.
for p in bench/bench_minimal_window catpractice bench_catpractice_banks; do
  dd if="$build/$p" iflag=nocache count=0 status=none
  launch warm-up "$home" "$build/$p" >/dev/null
done

results=$(for run in $(seq "$runs"); do
  launch bare "$home" "$build/bench/bench_minimal_window"
  launch built "$home" "$build/catpractice"
  launch banks "$home" "$build/bench_catpractice_banks"
  launch history "$full" "$build/catpractice"
done)

echo "$results" | awk -v runs="$runs" -v screen="$screen" '
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function low(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] < m) m = a[i]; return m }
  function high(a, n,   i, m) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
  $1 == "bare" { r++; bms[r] = $2; bcpu[r] = $3; bkb[r] = $4; next }
  { n[$1]++; k = n[$1]; ms[$1, k] = $2; cpu[$1, k] = $3; kb[$1, k] = $4
    tr[$1, k] = $2 / bms[r]; cr[$1, k] = $3 / bcpu[r]; mr[$1, k] = $4 / bkb[r] }
  END {
    printf "%d runs under Xvfb %s; ratios to the bare window of the same run: median (lowest-highest)\n", runs, screen
    printf "%-34s %9s %8s %9s   %-20s %-20s %s\n", "", "to window", "CPU", "peak", "start-up ratio",
           "memory ratio", "CPU ratio"
    printf "%-34s %6.0f ms %5.0f ms %6.1f MB\n", "bare Qt window", median(bms, r), median(bcpu, r), median(bkb, r) / 1024
    split("built banks history", order, " ")
    name["built"] = "catpractice (the banks it ships)"
    name["banks"] = "catpractice carrying 12 banks"
    name["history"] = "catpractice, 10,000 attempts kept"
    for (o = 1; o <= 3; o++) {
      p = order[o]; m = n[p]
      for (i = 1; i <= m; i++) { a[i] = ms[p, i]; b[i] = cpu[p, i]; c[i] = kb[p, i]; t[i] = tr[p, i]; u[i] = mr[p, i]; v[i] = cr[p, i] }
      printf "%-34s %6.0f ms %5.0f ms %6.1f MB   %.2fx (%.2f-%.2f)    %.2fx (%.2f-%.2f)    %.2fx (%.2f-%.2f)\n",
             name[p], median(a, m), median(b, m), median(c, m) / 1024,
             median(t, m), low(t, m), high(t, m), median(u, m), low(u, m), high(u, m), median(v, m), low(v, m), high(v, m)
    }
  }'
