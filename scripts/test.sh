#!/usr/bin/env bash
# The test command: installs what is missing, checks the layers, builds with sanitizers and runs every test.
#   scripts/test.sh            sanitizer build + tests, short fuzz runs
#   scripts/test.sh --quick    sanitizer build + tests only
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    -h|--help) sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh
# Includes against the layer table fail the run before anything is built.
python3 scripts/check_layers.py
jobs=$(nproc)

run_preset() {
  local preset=$1
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
}

# The tests are built once, with the address and undefined-behaviour sanitizers; the compiler cache
# stays in ccache's own folder so that later runs from fresh clones reuse it.
run_preset asan
if [ "$quick" -eq 1 ]; then
  exit 0
fi
bash scripts/fuzz.sh --smoke
