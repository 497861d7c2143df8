#!/usr/bin/env bash
# The test command: installs what is missing, builds every preset the suite needs and runs all tests.
#   scripts/test.sh            debug build + tests, sanitizer build + tests, short fuzz runs
#   scripts/test.sh --quick    debug build + tests only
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
export CCACHE_DIR="${CCACHE_DIR:-$PWD/build/.ccache}"
jobs=$(nproc)

run_preset() {
  local preset=$1
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
}

run_preset dev
if [ "$quick" -eq 1 ]; then
  exit 0
fi
run_preset asan
bash scripts/fuzz.sh --smoke
