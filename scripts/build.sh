#!/usr/bin/env bash
# Configures and builds the whole project into build/ (ccache keeps rebuilds fast); arguments
# are further CMake options for the configuration.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}"
cmake -S "$REPO_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
