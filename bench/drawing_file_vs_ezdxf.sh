#!/usr/bin/env bash
# DXF save and load of a drawing of 100,000 entities (about 16 MB), side by side with ezdxf on the
# same file: our odReadDrawing / odWriteDrawing against ezdxf.readfile / doc.saveas, then the
# native binary file. Prints both times and the ratio.
#   bench/drawing_file_vs_ezdxf.sh [REPETITIONS]   repetitions per figure (default 3, median taken)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-3}
build=${DRAWING_BENCH_BUILD:-build/release}
python=/usr/bin/python3
"$python" -c 'import ezdxf' 2>/dev/null || { echo "missing python3-ezdxf (scripts/deps.sh installs it)" >&2; exit 2; }

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target bench_drawing_file -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/drawing.dxf"
"$build/bin/bench_drawing_file" --write-dxf="$file"

# Ours: real time per operation in ms (median of the repetitions).
"$build/bin/bench_drawing_file" --benchmark_filter='File' --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/ours.json" 2>/dev/null

"$python" - "$file" "$repetitions" "$work/ours.json" <<'PY'
import json, statistics, sys, time
import ezdxf

path, repetitions, ours_path = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def median_seconds(action):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)

doc = ezdxf.readfile(path)
entities = len(doc.modelspace())
ezdxf_load = median_seconds(lambda: ezdxf.readfile(path))
ezdxf_save = median_seconds(lambda: doc.saveas(path + ".ezdxf.dxf"))

ours = {}
for bench in json.load(open(ours_path))["benchmarks"]:
    if bench.get("aggregate_name") == "median":
        ours[bench["run_name"]] = bench["real_time"] / 1000.0  # ms -> s

size = open(path, "rb").seek(0, 2)
print(f"drawing: {entities} model space entities, {size / 1e6:.1f} MB of DXF")
print(f"{'':12}{'ours (s)':>10}{'ezdxf (s)':>11}{'ratio':>8}")
for name, key, theirs in (("DXF load", "BM_DxfFileLoad", ezdxf_load), ("DXF save", "BM_DxfFileSave", ezdxf_save)):
    print(f"{name:12}{ours[key]:10.3f}{theirs:11.3f}{theirs / ours[key]:7.1f}x")
for name, key in (("native load", "BM_NativeFileLoad"), ("native save", "BM_NativeFileSave")):
    print(f"{name:12}{ours[key]:10.3f}")
PY
