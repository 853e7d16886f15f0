#!/usr/bin/env bash
# Installs every dependency, builds everything and runs all tests; ends with CTest's summary.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}"
bash "$REPO_ROOT/scripts/install-dependencies.sh"
# The build compiles most files six at a time; each must compile on its own as well, which
# the build then checks beside its other steps.
bash "$REPO_ROOT/scripts/build.sh" -DZORVEK_CHECK_BATCHED_FILES_ALONE=ON
# CTest starts the tests that took longest first, from the seconds it keeps in the build folder
# after each run. A fresh folder has none, and the planning tests of a minute or more could start
# last and run on alone: tests/test_costs.txt gives it the longest tests' seconds to start with
# (CTest's own format, copied from a build folder's Testing/Temporary/CTestCostData.txt).
COST_DATA="$BUILD_DIR/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$COST_DATA" ]; then
  mkdir -p "$(dirname "$COST_DATA")"
  cp "$REPO_ROOT/tests/test_costs.txt" "$COST_DATA"
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 600
