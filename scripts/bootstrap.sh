#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Kestovar need.
# Only missing packages are installed; works as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ ccache pkg-config clang-format
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # app
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qcoro-qt6-dev libgl-dev
  nlohmann-json3-dev libicu-dev libsqlite3-dev libssl-dev
  libxcb1-dev libxcb-ewmh-dev libxcb-xinput-dev libxcb-keysyms1-dev libxcb-shape0-dev
  libsecret-1-dev libcanberra-dev
  # runtime tools and X11 test tools
  zip unzip xvfb xdotool x11-utils xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "bootstrap: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

echo "bootstrap: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
