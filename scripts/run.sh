#!/usr/bin/env bash
# Fresh machine to running program: install what is needed, build, start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/catpractice"
