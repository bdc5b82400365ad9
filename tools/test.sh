#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the test configuration (warnings as
# errors, AddressSanitizer and UndefinedBehaviorSanitizer) and the release
# configuration (warnings as errors: the optimizer finds some of its own),
# runs every test, the end-to-end tests under Xvfb included, then runs each
# fuzz target briefly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/tools/packages.sh"
bash "$root/tools/install-deps.sh" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DORVANTA_WERROR=ON -DORVANTA_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The release as tools/start.sh builds it, with the tests and benchmarks
# beside it, only built; in a folder of its own, so that the user's build
# keeps its settings.
release="$root/build-release"
cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=Release -DORVANTA_WERROR=ON >/dev/null
cmake --build "$release" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
# Then each fuzz target for a short while (tools/fuzz.sh runs them longer).
bash "$root/tools/fuzz.sh" 20
