#!/usr/bin/env bash
# Starts the program that scripts/run.sh starts, on a virtual X display with a fresh user
# profile, and checks that its main window comes up maximised. Exit status 77: no virtual X
# server on this machine (the test is then skipped).
set -euo pipefail
program="$1"
for tool in xvfb-run xprop xwininfo; do
  command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool"; exit 77; }
done
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
export HOME="$profile" XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data" \
  XDG_CACHE_HOME="$profile/cache" XDG_RUNTIME_DIR="$profile/runtime" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Inside the display: start the program, wait up to 20 s for its main window, read the window
# state it asked for, and end the program again.
check_window() {
  "$1" >"$HOME/program.log" 2>&1 &
  local pid=$! found="" state=""
  for _ in $(seq 1 200); do
    # The splash carries the program's name too: every window of that name is looked at.
    for window in $(xwininfo -root -tree 2>/dev/null | awk '/"ZORVEK Ridevuz":/ {print $1}'); do
      state="$(xprop -id "$window" _NET_WM_STATE 2>/dev/null || true)"
      case "$state" in
        *_NET_WM_STATE_MAXIMIZED_VERT*_NET_WM_STATE_MAXIMIZED_HORZ* | *_NET_WM_STATE_MAXIMIZED_HORZ*_NET_WM_STATE_MAXIMIZED_VERT*)
          found="$window" ;;
      esac
    done
    [ -n "$found" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$found" ]; then
    echo "maximised main window: $found"
    return 0
  fi
  echo "The main window did not come up maximised. Program output:"
  cat "$HOME/program.log"
  return 1
}
# xvfb-run is a plain sh script that drops exported shell functions: this script runs again
# inside the display instead.
if [ "${2:-}" = "--inside-display" ]; then
  check_window "$program"
else
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$program" --inside-display
fi
