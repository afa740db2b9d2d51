#!/usr/bin/env bash
# The project's own build rules, not CMake's: `make` configures the build tree again when one of
# its options changes (CI=true turns warnings into errors in a tree configured without it) and
# leaves it alone when nothing changed; each make target installs only the package groups it
# needs; and the built tree installs every file a user gets. It installs nothing itself: make runs
# with a stand-in for the installer and for cmake that only write down how they were called.
# Usage: build_configuration_test.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -euo pipefail

source=$1
build=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Stand-ins: each appends its arguments to its own log.
for tool in cmake install-deps; do
  printf '#!/bin/sh\necho "$*" >>"%s/%s.log"\n' "$scratch" "$tool" >"$scratch/$tool"
  chmod +x "$scratch/$tool"
  : >"$scratch/$tool.log"
done

# Run make as a user would, not as part of the make that may be running these tests.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CI -u WERROR -u BUILD_TYPE \
    make --no-print-directory -C "$source" BUILD="$scratch/build" CMAKE="$scratch/cmake" \
    INSTALL_DEPS="$scratch/install-deps" "$@" >>"$scratch/make.log" 2>&1 ||
    { cat "$scratch/make.log" >&2; fail "make $*"; }
}
# Distinct words, sorted, on one line.
words() {
  tr ' \n' '\n\n' | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//'
}
configurations() {
  grep -c -- "-S . -B $scratch/build" "$scratch/cmake.log" || true
}
last_configuration() {
  tail -n 1 "$scratch/cmake.log"
}

# Configured again exactly when an option changes.
run_make configure
[ "$(configurations)" = 1 ] || fail "make configure did not configure the tree"
last_configuration | grep -q -- "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRAMIK_WERROR=OFF" ||
  fail "a plain configuration: $(last_configuration)"

run_make configure CI=true
[ "$(configurations)" = 2 ] || fail "CI=true did not configure the existing tree again"
last_configuration | grep -q -- "-DPRAMIK_WERROR=ON" || fail "CI=true: $(last_configuration)"

run_make configure CI=true
[ "$(configurations)" = 2 ] || fail "the tree was configured again with unchanged options"

run_make configure BUILD_TYPE=Debug
[ "$(configurations)" = 3 ] || fail "BUILD_TYPE=Debug did not configure the tree again"
last_configuration | grep -q -- "-DCMAKE_BUILD_TYPE=Debug -DPRAMIK_WERROR=OFF" ||
  fail "BUILD_TYPE=Debug after CI=true: $(last_configuration)"
[ "$(words <"$scratch/install-deps.log")" = build ] ||
  fail "configuring installed the groups: $(words <"$scratch/install-deps.log")"

# The package groups each target installs, as make would run it (-n: nothing runs but the
# recipe lines are printed, the installer's among them).
groups_of() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CI -u WERROR -u BUILD_TYPE \
    make --no-print-directory -n -B -C "$source" BUILD="$scratch/build" \
    INSTALL_DEPS=install-deps-of "$1" 2>&1 |
    sed -n 's/^install-deps-of //p' | words
}
while read -r target expected; do
  expected=$(words <<<"$expected")
  [ "$(groups_of "$target")" = "$expected" ] ||
    fail "make $target installs the groups '$(groups_of "$target")', not '$expected'"
done <<'TABLE'
run build
check build test
web-build build web
test bench build browser cross package test web windows
test-windows build windows
windows build windows
bench-windows build windows
test-aarch64 build cross
package build package
bench build bench
bench-build build bench
fuzz build fuzz
TABLE

# The built tree installs the programs, their manual pages, the desktop entry, the icon, the
# metainfo, the licence and the changelog, and nothing else.
cmake --install "$build" --prefix "$scratch/root" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "the built tree does not install"; }
installed=$(cd "$scratch/root" && find . -type f -o -type l | sed 's|^\./||' | sort)
expected=$(sort <<'FILES'
bin/pramik
bin/pramik-plot
share/applications/cz.pramik.Pramik.desktop
share/doc/pramik/changelog.gz
share/doc/pramik/copyright
share/icons/hicolor/scalable/apps/cz.pramik.Pramik.svg
share/man/man1/pramik-plot.1.gz
share/man/man1/pramik.1.gz
share/metainfo/cz.pramik.Pramik.metainfo.xml
FILES
)
[ "$installed" = "$expected" ] ||
  fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$installed"))"
echo PASS
