#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each one for the given
# number of seconds, starting from its seeds in fuzz/corpus/<target>:
#   progress  any bytes as tracker.dat, then start-up and a key script
#   font      font images of any size and pixels through the font loader
#   image     any bytes as a PNG, BMP or JPEG file through the image loader
# New inputs go to a scratch folder, so the seeds in the repository stay as
# they are. A crash, a sanitizer report or a hang (an input running longer
# than 10 s) fails the run; the input that did it is kept in
# build-fuzz/artifacts/ and can be replayed with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/artifacts/<file>
# Usage: bash tools/fuzz.sh [seconds-per-target, default 300]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-300}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [seconds-per-target]" >&2; exit 2; }

build="$root/build-fuzz"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DORVANTA_FUZZ=ON -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j"$(nproc)"

# Sanitizer reports with function names and lines (llvm-14 has the symbolizer).
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x /usr/bin/llvm-symbolizer-14 ]; then
  export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/orvanta-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/artifacts"

# Per target: the longest input, and the options it needs. The progress
# target runs the whole tracker on every input, so the leak check (which
# runs an input again whenever its allocations do not balance) is left to
# the other two and to the sanitized test build.
declare -A max_len=([progress]=1024 [font]=40000 [image]=16384)
declare -A extra=([progress]="-detect_leaks=0" [font]="" [image]="")

passed=0
failed=0
for target in progress font image; do
  log="$build/artifacts/$target.log"
  mkdir -p "$scratch/$target"
  # shellcheck disable=SC2086
  if "$build/fuzz/fuzz_$target" "$scratch/$target" "$root/fuzz/corpus/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len="${max_len[$target]}" \
      -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
      ${extra[$target]} >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n1)"
    echo "fuzz_$target: ${runs:-?} inputs in ${seconds}s, $cov, nothing found"
    passed=$((passed + 1))
  else
    echo "fuzz_$target: FAILED; the end of its log ($log):"
    tail -n 60 "$log" | sed 's/^/  | /'
    failed=$((failed + 1))
  fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
