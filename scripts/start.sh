#!/usr/bin/env bash
# Installs what is missing, builds Kestovar (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "kestovar: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2
  exit 1
fi

bash scripts/bootstrap.sh

build=${KESTOVAR_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKESTOVAR_BUILD_TESTS=OFF -DKESTOVAR_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target kestovar
exec "$build/Sources/KestovarApp/kestovar"
