#!/usr/bin/env bash
# Installs every dependency, builds everything and starts the desktop program.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}"
bash "$REPO_ROOT/scripts/install-dependencies.sh"
bash "$REPO_ROOT/scripts/build.sh"
exec "$BUILD_DIR/zorvek" "$@"
