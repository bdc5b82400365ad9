#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds a release of Orvanta and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"
bash "$root/tools/install-deps.sh" "${BUILD_PACKAGES[@]}"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF >/dev/null
cmake --build "$root/build" --target orvanta -j"$(nproc)"
exec "$root/build/orvanta"
