# Sourced by the benchmark scripts: a private Xvfb (display in $d, process in $xp, screen
# $BENCH_SCREEN, 1920x1080 unless set) and a temporary home ($home), both removed on exit together
# with the program in $pp, if any.
for t in Xvfb xdotool; do command -v $t >/dev/null || { echo "needs $t"; exit 2; }; done
d=:$(( 300 + RANDOM % 200 ))
screen=${BENCH_SCREEN:-1920x1080}
Xvfb $d -screen 0 "${screen}x24" -nolisten tcp -dpi 96 >/dev/null 2>&1 & xp=$!
home=$(mktemp -d)
pp=
trap 'kill $pp $xp 2>/dev/null; rm -rf "$home"' EXIT
until DISPLAY=$d xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.05; done
