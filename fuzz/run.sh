#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# short time on its seed corpus (FUZZ_SECONDS, default 10). Skips, with a
# note, when clang's fuzzer runtime is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
if ! command -v clang++ >/dev/null ||
   ! clang++ -fsanitize=fuzzer -x c++ - -o /dev/null <<<'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' 2>/dev/null; then
  echo "fuzz: clang's fuzzer runtime is not installed; skipping"
  exit 0
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DBUILD_FUZZERS=ON -DBUILD_BENCHMARKS=OFF >/dev/null
targets=()
for src in fuzz/*.cpp; do
  targets+=("fuzz_$(basename "$src" .cpp)")
done
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus=build-fuzz/fuzz-corpus/$name
  artifacts=build-fuzz/artifacts/$name
  # Each target gets a temporary folder of its own, which must be empty
  # again when it ends: a target cleans up after itself.
  scratch=build-fuzz/tmp/$name
  rm -rf "$scratch"
  mkdir -p "$corpus" "$artifacts" "$scratch"
  echo "fuzz: $t for ${seconds}s"
  TMPDIR="$PWD/$scratch" "build-fuzz/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=0 \
    -artifact_prefix="$artifacts/" \
    "$corpus" "fuzz/corpus/$name" 2>"build-fuzz/$t.log" || {
    tail -40 "build-fuzz/$t.log"
    echo "fuzz: the failing input is under $artifacts/"
    echo "fuzz: $t FAILED"
    exit 1
  }
  if [ -n "$(ls -A "$scratch")" ]; then
    echo "fuzz: $t left files in its temporary folder:"
    ls -A "$scratch"
    exit 1
  fi
done
echo "fuzz: all targets ran clean"
