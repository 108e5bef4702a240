#!/usr/bin/env bash
# Builds everything and runs every test. On a fresh Debian or Ubuntu machine it installs the build
# packages it lacks when run as root, and otherwise names them.
#   bash tools/test.sh              the normal build, in build/
#   bash tools/test.sh --sanitize   with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
build_dir=${BUILD_DIR:-build}
if [[ "${1:-}" == "--sanitize" ]]; then
  sanitize=ON
  build_dir=${BUILD_DIR:-build-asan}
fi

missing=()
command -v g++ >/dev/null 2>&1 || missing+=(g++)
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
[[ -f /usr/include/gtest/gtest.h ]] || missing+=(libgtest-dev)
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Please install these packages first: ${missing[*]}" >&2
    echo "  for instance: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRINGUP_SANITIZE="$sanitize" >/dev/null
cmake --build "$build_dir" -j "$jobs"

if [[ "$sanitize" == ON ]]; then
  # A sanitizer report must fail the test that caused it: its own exit code, never our status 1.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-exitcode=86:abort_on_error=0:detect_leaks=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1:exitcode=87}
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
