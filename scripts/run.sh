#!/usr/bin/env bash
# The main job: installs the Debian packages it misses, builds mcell (release preset) and writes the
# demo drawing (DXF) and its picture (SVG) into demo-out/, printing their paths.
#   scripts/run.sh [FOLDER]    write into FOLDER instead of demo-out/
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac
out="${1:-demo-out}"

bash scripts/deps.sh
echo "== release: configure and build mcell"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target mcell
echo "== mcell demo $out"
build/release/bin/mcell demo "$out"
