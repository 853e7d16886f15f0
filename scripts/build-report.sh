#!/usr/bin/env bash
# Prints what the last build of a build folder cost (build/, or the folder given): the steps'
# summed time from .ninja_log (the compile and link time of the most recent run of each step;
# with parallel jobs it is close to the CPU time), the ten slowest steps and the folder's size,
# so that the build's figures can be checked again on any machine.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}}"
LOG="$BUILD_DIR/.ninja_log"
if [ ! -f "$LOG" ]; then
  echo "Nincs .ninja_log itt: $BUILD_DIR" >&2
  exit 1
fi
python3 - "$LOG" <<'PY'
import sys

# .ninja_log (v5): start ms, end ms, mtime, output, command hash; a step run again appears
# again, and its last line counts. Outputs of one command (an object and its .dwo) share a hash.
steps = {}
with open(sys.argv[1], encoding="utf-8") as log:
    for line in log:
        if line.startswith("#"):
            continue
        start, end, _mtime, output, command = line.rstrip("\n").split("\t")
        steps[command] = (int(end) - int(start), output)
times = sorted(steps.values(), reverse=True)
total = sum(ms for ms, _ in times)
print(f"lépések: {len(times)}")
print(f"összesített lépésidő: {total / 60000:.1f} perc ({total / 1000:.0f} s)")
print("a tíz leglassabb lépés:")
for ms, output in times[:10]:
    print(f"  {ms / 1000:7.1f} s  {output}")
PY
echo "a build mappa mérete: $(du -sh "$BUILD_DIR" | cut -f1)"
for part in tests bench; do
  if [ -d "$BUILD_DIR/$part" ]; then echo "  $part/: $(du -sh "$BUILD_DIR/$part" | cut -f1)"; fi
done
