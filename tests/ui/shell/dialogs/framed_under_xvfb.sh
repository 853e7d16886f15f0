#!/usr/bin/env bash
# Runs the window's dialogs and pages suite on a virtual X display of 1366 × 768 with a real
# window manager, so that every window is judged with the frame and title bar it really gets.
# Exit status 77: no virtual X server or window manager on this machine (the test is then
# skipped).
set -euo pipefail
suite="$1"
for tool in xvfb-run openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool"; exit 77; }
done

# Inside the display: start the window manager, wait until it has taken the screen over (it
# names itself on the root window), run the suite, and end the window manager again.
run_framed() {
  openbox --sm-disable >"$HOME/openbox.log" 2>&1 &
  local manager=$!
  local ready=""
  for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      ready=yes
      break
    fi
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    echo "The window manager did not start:"
    cat "$HOME/openbox.log"
    kill "$manager" 2>/dev/null || true
    return 1
  fi
  local status=0
  # The check that the offscreen platform draws no title bar has no place under a frame.
  "$suite" --gtest_filter='-*TheCheckCountsTheTitleBarAboveADialog*' || status=$?
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  return "$status"
}

if [ "${2:-}" = "--inside-display" ]; then
  run_framed
  exit $?
fi
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
export HOME="$profile" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
  XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# xvfb-run is a plain sh script that drops exported shell functions: this script runs again
# inside the display instead.
xvfb-run -a -s "-screen 0 1366x768x24" bash "$0" "$suite" --inside-display
