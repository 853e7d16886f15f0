#!/usr/bin/env bash
# Brings every build and run dependency onto a Debian 12 machine.
# Idempotent: a second run finds everything in place and changes nothing.
set -euo pipefail

REPO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE_DIR="${ZORVEK_CACHE_DIR:-$HOME/.cache/zorvek}"

APT_PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config git unzip ca-certificates
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev libqt6svg6 libqt6pdf6
  qt6-translations-l10n
  libgl-dev libxkbcommon-dev
  libsqlite3-dev libssl-dev libicu-dev
  libminizip-dev libexpat1-dev libxlsxwriter-dev python3-openpyxl
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtsl-ordered-map-dev
  libspdlog-dev libbackward-cpp-dev libdw-dev
  woff2
  xvfb xauth x11-utils openbox
)
# npm and pip may come from elsewhere on the machine; take Debian's only when absent.
command -v npm >/dev/null 2>&1 || APT_PACKAGES+=(npm)
python3 -m pip --version >/dev/null 2>&1 || APT_PACKAGES+=(python3-pip)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Telepítés (apt): ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$CACHE_DIR"

# Unpacks an npm package into a new temporary folder and prints that folder.
npm_unpack() {
  local work
  work="$(mktemp -d)"
  (cd "$work" && tar xzf "$(npm pack --silent "$1")")
  echo "$work"
}

# --- Inter 4.1 fonts (npm "inter-ui"), decompressed from WOFF2 to TrueType into the
# folder the program reads them from.
INTER_VERSION="4.1.1"
FONT_DIR="$REPO_ROOT/assets/fonts/inter"
if [ ! -f "$FONT_DIR/.inter-$INTER_VERSION" ]; then
  work="$(npm_unpack "inter-ui@$INTER_VERSION")"
  mkdir -p "$FONT_DIR"
  for face in Regular Medium SemiBold; do
    woff2_decompress "$work/package/web/Inter-$face.woff2" >/dev/null
    cp "$work/package/web/Inter-$face.ttf" "$FONT_DIR/Inter-$face.ttf"
  done
  cp "$work/package/LICENSE.txt" "$FONT_DIR/LICENSE.txt"
  rm -rf "$work"
  touch "$FONT_DIR/.inter-$INTER_VERSION"
fi

# --- Phosphor 2.1.1 icons (npm "@phosphor-icons/core"): the regular and duotone SVGs side
# by side in one folder (duotone files end in "-duotone.svg", so the names never collide).
PHOSPHOR_VERSION="2.1.1"
ICON_DIR="$REPO_ROOT/assets/icons/phosphor"
if [ ! -f "$ICON_DIR/.phosphor-$PHOSPHOR_VERSION-regular-duotone" ]; then
  work="$(npm_unpack "@phosphor-icons/core@$PHOSPHOR_VERSION")"
  rm -rf "$ICON_DIR"
  mkdir -p "$ICON_DIR"
  cp "$work/package/assets/regular/"*.svg "$work/package/assets/duotone/"*.svg "$ICON_DIR/"
  cp "$work/package/LICENSE" "$ICON_DIR/LICENSE"
  rm -rf "$work"
  touch "$ICON_DIR/.phosphor-$PHOSPHOR_VERSION-regular-duotone"
fi

# --- OR-Tools CP-SAT shared libraries, taken from the official wheel.
ORTOOLS_VERSION="9.15.6755"
ORTOOLS_DIR="$CACHE_DIR/ortools-$ORTOOLS_VERSION"
# The wheel's libraries find its vendored ortools.libs/ through RPATHs relative to
# ortools/.libs/, so both keep the wheel's layout; lib links to ortools/.libs.
if [ ! -f "$ORTOOLS_DIR/.wheel-layout-complete" ]; then
  work="$(mktemp -d)"
  python3 -m pip download --quiet --no-deps --only-binary=:all: \
    --platform manylinux_2_28_x86_64 --python-version 3.11 \
    "ortools==$ORTOOLS_VERSION" -d "$work"
  rm -rf "$ORTOOLS_DIR"
  mkdir -p "$ORTOOLS_DIR/ortools"
  (cd "$work" && unzip -q -o ./*.whl 'ortools/.libs/*' 'ortools.libs/*')
  cp -a "$work/ortools/.libs" "$ORTOOLS_DIR/ortools/.libs"
  cp -a "$work/ortools.libs" "$ORTOOLS_DIR/ortools.libs"
  ln -sfn "ortools/.libs" "$ORTOOLS_DIR/lib"
  rm -rf "$work"
  touch "$ORTOOLS_DIR/.wheel-layout-complete"
fi
ln -sfn "$ORTOOLS_DIR" "$CACHE_DIR/ortools"

echo "Minden függőség a helyén."
