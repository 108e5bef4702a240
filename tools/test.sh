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

source tools/packages.sh
need g++ command -v g++
need cmake command -v cmake
need libgtest-dev test -f /usr/include/gtest/gtest.h
need libutf8proc-dev test -f /usr/include/utf8proc.h
# The fuzz harnesses' replay tests take their input splitter from clang's headers.
need clang compgen -G '/usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h'
# The package tests: dpkg-deb to build and unpack the .deb, lintian to check it.
need dpkg command -v dpkg-deb
need lintian command -v lintian
install_missing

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
