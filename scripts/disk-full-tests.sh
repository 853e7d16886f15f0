#!/usr/bin/env bash
# Runs the full-disk cases of the tests against a real file system that fills up: a small
# tmpfs mounted for the run, on which the tests' temporary folders stand. With
# ZORVEK_FILL_REAL_DISK set, each case fills that file system with a filler file before its
# write (instead of the injected SQLite layer and file steps the tests use elsewhere), so the
# save, autosave, save as, the import's saved project and the KRÉTA, readable workbook and PDF
# outputs meet ENOSPC from the kernel, and each must name the full folder and leave the old
# file whole. Needs root (for the mount); builds the test programs it runs in build/ (or
# ZORVEK_BUILD_DIR) first. JOBS sets the build's parallel jobs.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}"
JOBS="${JOBS:-4}"
SIZE="${ZORVEK_FULL_DISK_SIZE:-16m}"

if [[ "$(id -u)" -ne 0 ]]; then
  echo "disk-full-tests.sh: a tmpfs can only be mounted as root; run it with sudo." >&2
  exit 2
fi

cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVEK_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS" --target persistence_tests project_tests importing_tests exporting_tests

MOUNT_POINT="$(mktemp -d /tmp/zorvek-full-disk.XXXXXX)"
cleanup() {
  umount "$MOUNT_POINT" 2>/dev/null || true
  rmdir "$MOUNT_POINT" 2>/dev/null || true
}
trap cleanup EXIT
mount -t tmpfs -o "size=$SIZE,mode=1777" zorvek-full-disk "$MOUNT_POINT"

export ZORVEK_FILL_REAL_DISK=1
export TMPDIR="$MOUNT_POINT"
export QT_QPA_PLATFORM=offscreen
status=0
run() {
  local program="$1" filter="$2"
  echo "== $program ($filter) on a ${SIZE} tmpfs"
  (cd "$(dirname "$BUILD_DIR/$program")" && "./$(basename "$program")" --gtest_filter="$filter") || status=1
  # A case that failed midway must not leave the next one a full disk.
  rm -f "$MOUNT_POINT/zorvek-disk-filler"
}
run tests/persistence/persistence_tests 'EveryWriteOfTheRepository/FullDiskTest.*'
run tests/application/project/project_tests 'ProjectLifecycleTest.AFullDisk*'
run tests/importing/importing_tests 'ImportUserErrors.AProjectFileThatCannotBeWritten*'
run tests/exporting/exporting_tests 'EveryOutput/OutputWriteRefusalTest.AFullDiskIsNamed/*:PdfWriteRefusal.*'
exit "$status"
