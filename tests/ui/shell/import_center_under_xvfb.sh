#!/usr/bin/env bash
# Runs the real-window import center suite on a virtual X display with a fresh user profile.
# Exit status 77: no virtual X server on this machine (the test is then skipped).
set -euo pipefail
suite="$1"
command -v xvfb-run >/dev/null 2>&1 || { echo "missing: xvfb-run"; exit 77; }
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
export HOME="$profile" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
  XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1920x1080x24" "$suite" --gtest_filter='ImportCenterInTheRealWindow.*'
