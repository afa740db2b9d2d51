#!/usr/bin/env bash
# The build's own configuration: `make` configures the build tree again when an option changes
# (CI=true turns warnings into errors in a tree configured without it) and leaves it alone when
# nothing changed; and losing the install rules stops the configuration instead of dropping them.
# Usage: build_configuration_test.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail

source=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Run make as a user would, not as part of the make that may be running these tests.
run_make() {
  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u CI -u WERROR -u BUILD_TYPE \
    make --no-print-directory -C "$source" BUILD="$scratch/build" "$@" >>"$scratch/make.log" 2>&1 ||
    { cat "$scratch/make.log" >&2; fail "make $*"; }
}
werror() {
  sed -n 's/^PRAMIK_WERROR:BOOL=//p' "$scratch/build/CMakeCache.txt"
}
build_type() {
  sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$scratch/build/CMakeCache.txt"
}

run_make configure
[ "$(werror)" = OFF ] || fail "a plain configuration has warnings as errors: $(werror)"

run_make configure CI=true
[ "$(werror)" = ON ] || fail "CI=true did not turn warnings into errors in the existing tree"

stamp=$(stat -c %Y.%y "$scratch/build/CMakeCache.txt")
sleep 1
run_make configure CI=true
[ "$(stat -c %Y.%y "$scratch/build/CMakeCache.txt")" = "$stamp" ] ||
  fail "the tree was configured again with unchanged options"

run_make configure BUILD_TYPE=Debug
[ "$(werror)" = OFF ] || fail "warnings stayed errors after CI=true was dropped"
[ "$(build_type)" = Debug ] || fail "BUILD_TYPE=Debug did not reach the tree: $(build_type)"

# A copy of the sources without the install rules must not configure.
copy=$scratch/source
mkdir -p "$copy"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
rm "$copy/cmake/PramikInstall.cmake"
if cmake -S "$copy" -B "$scratch/without-install-rules" -G Ninja -DPRAMIK_BUILD_TESTS=OFF \
  >"$scratch/without-install-rules.log" 2>&1; then
  fail "the sources configured without their install rules"
fi
grep -q PramikInstall "$scratch/without-install-rules.log" ||
  fail "the failure does not name the missing install rules"
echo PASS
