#!/usr/bin/env bash
# The Windows zip and installer, made as `make windows` makes them: the zip holds the two
# programs (stripped, with their icon, version and manifest), the licence and README.txt and
# nothing else; the installer, run under wine as a
# silent install, puts the same files in its folder with a Start-menu shortcut to the window, and
# its uninstaller takes them away again.
# Usage: windows_package_test.sh CPACK OBJDUMP BUILD_DIR SCRATCH_DIR WINE_RUN PREFIX
set -euo pipefail
cpack=$1
objdump=$2
build=$3
scratch=$4
wine_run=$5
prefix=$6
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && "$cpack" -B "$scratch" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
zip=$(find "$scratch" -maxdepth 1 -name 'pramik-*-win64.zip')
installer=$(find "$scratch" -maxdepth 1 -name 'pramik-*-win64.exe')
[ -f "$zip" ] || fail "no zip"
[ -f "$installer" ] || fail "no installer"
name=$(basename "$zip" .zip)

expected="$name/LICENSE
$name/README.txt
$name/pramik-plot.exe
$name/pramik.exe"
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[ "$listed" = "$expected" ] || fail "the zip holds: $listed"
echo "zip: $(stat -c %s "$zip") bytes; installer: $(stat -c %s "$installer") bytes"
unzip -q -d "$scratch/unpacked" "$zip"
for program in pramik pramik-plot; do
  echo "$program.exe unpacked: $(stat -c %s "$scratch/unpacked/$name/$program.exe") bytes"
done
# Stripped in the package: no symbol table is left.
if "$objdump" -t "$scratch/unpacked/$name/pramik.exe" | grep -q '\.text'; then
  fail "pramik.exe in the zip is not stripped"
fi
# Each program has its icon, its version and the manifest that makes it per-monitor DPI aware.
for program in pramik pramik-plot; do
  resources=$(wrestool -l "$scratch/unpacked/$name/$program.exe")
  for type in 14 16 24; do
    grep -q -- "--type=$type " <<<"$resources" || fail "$program.exe lacks resources of type $type"
  done
  wrestool -x --raw --type=24 "$scratch/unpacked/$name/$program.exe" | grep -q PerMonitorV2 ||
    fail "$program.exe is not per-monitor DPI aware"
done
# README.txt as Windows' editors read it.
grep -q $'\r$' "$scratch/unpacked/$name/README.txt" || fail "README.txt has no CR LF lines"

# Installed silently into a folder of the prefix, then uninstalled.
target_dir="C:\\pramik-package-test"
unix_dir="$prefix/drive_c/pramik-package-test"
rm -rf "$unix_dir"
"$wine_run" "$prefix" "$installer" /S "/D=$target_dir" || fail "the installer failed"
for file in pramik.exe pramik-plot.exe LICENSE README.txt Uninstall.exe; do
  [ -f "$unix_dir/$file" ] || fail "not installed: $file"
done
shortcut=$(find "$prefix/drive_c" -path '*Start Menu/Programs/Pramik/Pramik.lnk' | head -1)
[ -n "$shortcut" ] || fail "no Start-menu shortcut"
# _?= runs the uninstaller where it is, so that it ends only when it is done.
"$wine_run" "$prefix" "$unix_dir/Uninstall.exe" /S "_?=$target_dir" || fail "the uninstaller failed"
for file in pramik.exe pramik-plot.exe LICENSE README.txt; do
  [ ! -e "$unix_dir/$file" ] || fail "left after uninstalling: $file"
done
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left after uninstalling"
rm -rf "$unix_dir"
echo "zip, installer and uninstaller checked"
