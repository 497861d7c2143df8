#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them.
#   scripts/fuzz.sh --smoke         every target for a short time (CI)
#   scripts/fuzz.sh TARGET SECONDS  one target for as long as asked, corpus kept in build/fuzz/corpus-TARGET
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
bindir=build/fuzz/bin

run_target() {
  local target=$1 seconds=$2
  local corpus=build/fuzz/corpus-$target
  mkdir -p "$corpus"
  local seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds=("fuzz/seeds/$target")
  echo "== fuzz $target for ${seconds}s"
  "$bindir/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
    "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
  # A crash makes libFuzzer exit non-zero; pipefail carries it out.
}

if [ "${1:-}" = "--smoke" ]; then
  shopt -s nullglob
  for exe in "$bindir"/fuzz_*; do
    run_target "$(basename "$exe")" "${FUZZ_SECONDS:-30}"
  done
elif [ $# -eq 2 ]; then
  run_target "$1" "$2"
else
  sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
