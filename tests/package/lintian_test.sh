#!/usr/bin/env bash
# Debian's checker on the .deb of a build tree: every error fails the test, except those about the
# maintainer's address, a placeholder until the project has one to publish. Everything lintian says is
# shown, warnings and notes included. Without lintian the test is skipped (status 77).
#   bash lintian_test.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2

if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian not installed (Debian package lintian): the .deb is not checked"
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ringup-lintian.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$scratch"/out/ringup_*.deb)

# lintian's status is 2 both for errors found and for a package it could not read: the tags are read
# here instead, and anything on its standard error but its warning about root means it did not check.
# Its own scratch files (mldbm-elf-*) stay behind in its temporary folder: that is ours.
TMPDIR=$scratch lintian --display-info "${debs[0]}" >"$scratch/lintian.txt" 2>"$scratch/lintian.err" || true
if grep -v '^running with root privileges' "$scratch/lintian.err" >&2; then
  echo "FAIL: lintian could not check the package" >&2
  exit 1
fi
if [[ -s "$scratch/lintian.txt" ]]; then
  echo "lintian on $(basename "${debs[0]}"):"
  cat "$scratch/lintian.txt"
else
  echo "lintian on $(basename "${debs[0]}"): nothing to say"
fi

errors=$(grep '^E: ' "$scratch/lintian.txt" | grep -Ev '^E: [^ ]+ (malformed-contact|maintainer-address-[a-z-]+|bogus-mail-host|mail-address-[a-z-]+)( |$)' || true)
if [[ -n "$errors" ]]; then
  echo "FAIL: lintian errors:" >&2
  echo "$errors" >&2
  exit 1
fi
echo "lintian: no errors but about the maintainer's address, if any"
