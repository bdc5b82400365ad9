#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the test configuration (warnings as
# errors, AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test,
# the end-to-end tests under Xvfb included, then runs each fuzz target briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"
bash "$root/tools/install-deps.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DORVANTA_WERROR=ON -DORVANTA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
# Then each fuzz target for a short while (tools/fuzz.sh runs them longer).
bash "$root/tools/fuzz.sh" 20
