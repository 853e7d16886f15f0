#!/usr/bin/env bash
# Installs every dependency, builds everything and starts the desktop program.
set -euo pipefail
REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ZORVEK_BUILD_DIR:-$REPO_ROOT/build}"
bash "$REPO_ROOT/scripts/install-dependencies.sh"
bash "$REPO_ROOT/scripts/build.sh"
if [ -x "$BUILD_DIR/zorvek" ]; then
  exec "$BUILD_DIR/zorvek" "$@"
fi
echo "A program magja lefordult; az asztali alkalmazás még nem része a buildnek."
