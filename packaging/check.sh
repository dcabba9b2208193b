#!/usr/bin/env bash
# Checks what makes the program installable: the desktop entry and metainfo validate, `cmake --install`
# lays out every file, and `cpack -G DEB` builds a package with those files and its dependencies.
# With --install it also installs the package on this machine, starts the program from its desktop
# entry under a private X server, and removes the package again (needs root or sudo).
#
# Usage: packaging/check.sh [--install] [BUILD_DIR]   (BUILD_DIR defaults to $BUILD_DIR or build/)
# Run after a normal build; it exits non-zero at the first failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
app_id=example.velomark_learning.CatPractice
icon_sizes=(16 32 48 64 128 256)

do_install=0
build=""
for arg in "$@"; do
  case "$arg" in
    --install) do_install=1 ;;
    -h | --help) sed -n 's/^# \{0,1\}//; 2,8p' "$0"; exit 0 ;;
    -*) echo "unknown option: $arg" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done
build=${build:-${BUILD_DIR:-$root/build}}
[ -f "$build/CMakeCache.txt" ] || { echo "FAIL: $build is not a configured build folder" >&2; exit 1; }
build=$(cd "$build" && pwd)

step() { printf '== %s\n' "$*"; }
ok() { printf '   ok: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
tmp=$(mktemp -d)
xvfb_pid="" app_pid="" installed_by_us=0
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ "$installed_by_us" = 1 ]; then $SUDO dpkg -r catpractice >/dev/null 2>&1 || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

desktop=$here/$app_id.desktop
metainfo=$here/$app_id.metainfo.xml
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no CMAKE_PROJECT_VERSION in $build/CMakeCache.txt"

# One desktop entry for the program, bearing the application's id: it opens on the test chosen
# last, so it names no test and passes no option.
entries=$(find "$here" -maxdepth 1 -name '*.desktop' -printf '%f\n')
[ "$entries" = "$app_id.desktop" ] || fail "the desktop entries are not exactly $app_id.desktop: $entries"
step "desktop-file-validate $(basename "$desktop")"
# It reports warnings but exits 0 on them, so any output at all is a failure.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
ok "no errors, no warnings"
grep -qx "Name=GRE CAT Practice" "$desktop" || fail "the entry is not named GRE CAT Practice"

step "appstreamcli validate --no-net $app_id.metainfo.xml"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
printf '%s\n' "$out" | sed 's/^/   | /'
# Infos are allowed: the id's top-level domain is the reserved "example", which it does not know.
if printf '%s\n' "$out" | grep -qE '^[EW]:'; then fail "appstreamcli reports errors or warnings"; fi
ok "no errors, no warnings"

step "one application id everywhere, release entry for $version"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's Icon is not $app_id"
grep -qx "Exec=catpractice" "$desktop" || fail "the desktop entry's Exec is not catpractice"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo's launchable is not $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
ok "$app_id"

# Paths of every installed file, relative to the prefix.
expected=(
  bin/catpractice
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for s in "${icon_sizes[@]}"; do expected+=("share/icons/hicolor/${s}x${s}/apps/$app_id.png"); done
# The screens after the splash, which the program loads from its library folder.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected+=("${libdir:-lib}/catpractice/catpractice-screens.so")

step "cmake --install $build --prefix <tmp>"
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }
for f in "${expected[@]}"; do
  [ -f "$tmp/prefix/$f" ] || fail "not installed: $f"
done
[ -x "$tmp/prefix/bin/catpractice" ] || fail "bin/catpractice is not executable"
# A PNG in the wrong size folder is silently scaled or skipped by icon themes.
for s in "${icon_sizes[@]}"; do
  png=$tmp/prefix/share/icons/hicolor/${s}x${s}/apps/$app_id.png
  file -b "$png" | grep -q "PNG image data, $s x $s," || fail "$png is not a ${s}x${s} PNG: $(file -b "$png")"
done
grep -q '<svg' "$tmp/prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is not SVG"
installed_entries=$(find "$tmp/prefix/share/applications" -name '*.desktop' -printf '%f\n')
[ "$installed_entries" = "$app_id.desktop" ] || fail "installed desktop entries: $installed_entries"
ok "${#expected[@]} files, one desktop entry, icon sizes match their folders"

step "cpack -G DEB in $build"
# Standard output alone, so that the line naming the package is not interleaved with messages.
(cd "$build" && cpack -G DEB) >"$tmp/cpack.log" 2>"$tmp/cpack.err" ||
  { cat "$tmp/cpack.log" "$tmp/cpack.err" >&2; fail "cpack"; }
deb=$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\..*/\1/p' "$tmp/cpack.log")
[ -f "$deb" ] || { cat "$tmp/cpack.log" "$tmp/cpack.err" >&2; fail "cpack named no .deb"; }
ok "$deb"

step "contents and control fields of $(basename "$deb")"
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$tmp/contents"
for f in "${expected[@]}"; do
  grep -qx "usr/$f" "$tmp/contents" || fail "not in the package: /usr/$f"
done
ok "every file under /usr"
[ "$(dpkg-deb -f "$deb" Package)" = catpractice ] || fail "package name is not catpractice"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "section is not education"
depends=$(dpkg-deb -f "$deb" Depends)
echo "   Depends: $depends"
for d in libqt6widgets6 fonts-liberation libqt6sql6-sqlite; do
  printf '%s\n' "$depends" | tr ',' '\n' | grep -qE "^ *$d( |\$)" || fail "Depends lacks $d"
done
ok "catpractice $version, section education, Depends has libqt6widgets6, fonts-liberation and libqt6sql6-sqlite"

if [ "$do_install" = 0 ]; then
  echo "All packaging checks passed (package not installed; pass --install for that)."
  exit 0
fi

step "install $(basename "$deb")"
if dpkg-query -W -f='${Status}' catpractice 2>/dev/null | grep -q "install ok installed"; then
  fail "catpractice is already installed; remove it first (dpkg -r catpractice)"
fi
# apt-get resolves the dependencies a fresh machine may lack; dpkg -i would stop at them.
installed_by_us=1
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$deb" \
  >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt-get install $deb"; }
[ -x /usr/bin/catpractice ] || fail "/usr/bin/catpractice missing after install"
ok "/usr/bin/catpractice"

# -displayfd picks a free display and reports its number once the server is ready.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
display=:$(head -n1 "$tmp/display")

# Starts the program the way a launcher does, from an installed desktop entry's Exec, and checks
# it shows a window within 3 seconds.
start_from_entry() {
  local entry=$1 exec_line words windows
  exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$entry")
  read -r -a words <<<"$exec_line"
  [ "$(command -v "${words[0]}")" = /usr/bin/catpractice ] || fail "Exec=$exec_line does not find /usr/bin/catpractice"
  # The real X11 platform, not an offscreen one some test environment may have set.
  env -u QT_QPA_PLATFORM DISPLAY="$display" HOME="$tmp" XDG_RUNTIME_DIR="$tmp" \
    "${words[@]}" >"$tmp/app.log" 2>&1 &
  app_pid=$!
  sleep 3
  kill -0 "$app_pid" 2>/dev/null || { cat "$tmp/app.log" >&2; app_pid=""; fail "$entry: the program ended within 3 seconds"; }
  windows=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) || true
  [ "$windows" -gt 0 ] || { cat "$tmp/app.log" >&2; fail "$entry: the program shows no window after 3 seconds"; }
  ok "$entry: running after 3 seconds with a window shown on $display"
  # A key ends the splash: the screens are loaded from where they were installed.
  DISPLAY="$display" xdotool key space
  sleep 2
  kill -0 "$app_pid" 2>/dev/null || { cat "$tmp/app.log" >&2; app_pid=""; fail "$entry: the program ended when its splash did"; }
  grep -q '/catpractice/catpractice-screens.so$' "/proc/$app_pid/maps" ||
    { cat "$tmp/app.log" >&2; fail "$entry: the screens were not loaded after the splash"; }
  ok "$entry: the screens loaded after the splash"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
}
step "start the program the way a launcher does: the installed desktop entry's Exec, under Xvfb"
start_from_entry "$app_id.desktop"
kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""

step "dpkg -r catpractice"
$SUDO dpkg -r catpractice >"$tmp/remove.log" 2>&1 || { cat "$tmp/remove.log" >&2; fail "dpkg -r"; }
installed_by_us=0
[ ! -e /usr/bin/catpractice ] || fail "/usr/bin/catpractice still there after removal"
[ ! -e "/usr/share/applications/$app_id.desktop" ] || fail "the desktop entry is still there after removal"
ok "removed"

echo "All packaging checks passed, including install, start and removal."
