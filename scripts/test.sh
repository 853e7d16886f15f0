#!/usr/bin/env bash
# Installs every dependency, builds everything and runs all tests; ends with CTest's summary.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}"
bash "$REPO_ROOT/scripts/install-dependencies.sh"
bash "$REPO_ROOT/scripts/build.sh"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 600
