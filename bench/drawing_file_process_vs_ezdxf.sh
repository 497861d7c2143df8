#!/usr/bin/env bash
# DXF load and load-and-save as a user feels them: whole processes, ours (`mcell info FILE`,
# `mcell convert FILE OUT.dxf`) against ezdxf in a python3 process (ezdxf.readfile, then
# doc.saveas), on the 100,000-entity drawing of bench_drawing_file and on drawings of many blocks
# (each block one line, inserted once in model space). The repetitions are interleaved (ours,
# ezdxf, ours, ezdxf, ...) so that a change in the machine's load falls on both sides. Per figure:
# minimum and median wall time, median CPU time (user + system, which other processes on the
# machine do not inflate much) and the largest resident memory (max RSS).
#   bench/drawing_file_process_vs_ezdxf.sh [REPETITIONS [BLOCK COUNTS...]]
#   (default 5 repetitions; blocks 1000 10000 100000; no block counts with "-")
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-5}
shift || true
blocks=("${@:-1000 10000 100000}")
[ "${blocks[*]}" = "-" ] && blocks=()
build=${DRAWING_BENCH_BUILD:-build/release}
python=/usr/bin/python3
"$python" -c 'import ezdxf' 2>/dev/null || { echo "missing python3-ezdxf (scripts/deps.sh installs it)" >&2; exit 2; }

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target bench_drawing_file mcell -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/bench_drawing_file" --write-dxf="$work/entities.dxf" >/dev/null
files=("$work/entities.dxf")
for count in ${blocks[@]+"${blocks[@]}"}; do
  "$build/bin/bench_drawing_file" --write-blocks-dxf="$count:$work/blocks-$count.dxf" >/dev/null
  files+=("$work/blocks-$count.dxf")
done

"$python" - "$build/bin/mcell" "$repetitions" "$work" "${files[@]}" <<'PY'
import os, statistics, subprocess, sys, time

mcell, repetitions, work, files = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
EZDXF_LOAD = "import sys, ezdxf; ezdxf.readfile(sys.argv[1])"
EZDXF_SAVE = "import sys, ezdxf; ezdxf.readfile(sys.argv[1]).saveas(sys.argv[2])"

def run(command):
    """Wall seconds, CPU seconds and max RSS (MB) of one process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} failed: {process.stderr.read().decode()}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

def commands(path):
    out = os.path.join(work, "out.dxf")
    return {
        "load": ([mcell, "info", path], [sys.executable, "-c", EZDXF_LOAD, path]),
        "load+save": ([mcell, "convert", path, out], [sys.executable, "-c", EZDXF_SAVE, path, out]),
    }

print(f"{repetitions} interleaved repetitions; wall min / median, CPU median in s; max RSS in MB")
print(f"{'file':18}{'operation':11}{'ours wall':>16}{'CPU':>7}{'RSS':>7}"
      f"{'ezdxf wall':>17}{'CPU':>7}{'RSS':>7}{'wall':>8}{'CPU':>7}{'RSS':>7}")
for path in files:
    name = os.path.basename(path)[:-4]
    for operation, (ours_command, theirs_command) in commands(path).items():
        ours, theirs = [], []
        for _ in range(repetitions):
            ours.append(run(ours_command))
            theirs.append(run(theirs_command))
        def figures(runs):
            walls = [r[0] for r in runs]
            return min(walls), statistics.median(walls), statistics.median(r[1] for r in runs), max(r[2] for r in runs)
        o, t = figures(ours), figures(theirs)
        print(f"{name:18}{operation:11}{o[0]:8.2f}/{o[1]:<7.2f}{o[2]:7.2f}{o[3]:7.0f}"
              f"{t[0]:9.2f}/{t[1]:<7.2f}{t[2]:7.2f}{t[3]:7.0f}"
              f"{t[1] / o[1]:7.1f}x{t[2] / o[2]:6.1f}x{o[3] / t[3]:7.2f}", flush=True)
print("ratios: ezdxf / ours for the median wall and CPU times; ours / ezdxf for memory")
PY
