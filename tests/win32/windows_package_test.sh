#!/usr/bin/env bash
# The Windows zip and installer, made as `make windows` makes them: the zip holds the two
# programs (stripped, with their icon, version and manifest), the licence and README.txt and
# nothing else; the installer, run under wine as a
# silent install, puts the same files in its folder with a Start-menu shortcut to the window, and
# its uninstaller takes them away again, with every registry key it wrote. Made twice, a while
# apart, the zip and the installer are the same bytes, and the programs carry no link time.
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
# The texts as Windows' editors read them, older Notepad too: every line ends in CR LF, and the
# Czech README.txt starts with UTF-8's byte-order mark.
for text in README.txt LICENSE; do
  ! grep -q -v $'\r$' "$scratch/unpacked/$name/$text" || fail "$text has lines without CR LF"
done
[ "$(head -c 3 "$scratch/unpacked/$name/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "README.txt has no byte-order mark"

# The same commit gives the same packages: the programs are linked without a time in their
# headers, and the zip and the installer made again later (past the zip's two-second time
# steps, with the programs stripped again) are the same bytes.
for file in "$build/win32/pramik.exe" "$build/plot/pramik-plot.exe"; do
  header=$(od -An -tu4 -j 60 -N 4 "$file" | tr -d ' ')
  stamp=$(od -An -tu4 -j $((header + 8)) -N 4 "$file" | tr -d ' ')
  [ "$stamp" = 0 ] || fail "$(basename "$file") carries its link time ($stamp)"
done
sleep 2
(cd "$build" && "$cpack" -B "$scratch/again" >"$scratch/cpack-again.log" 2>&1) ||
  { cat "$scratch/cpack-again.log" >&2; fail "cpack, the second time"; }
for package in "$zip" "$installer"; do
  cmp "$package" "$scratch/again/$(basename "$package")" ||
    fail "$(basename "$package") differs when made again"
done

# The registry keys that name Pramik, of the machine's and the user's software; wine's reg
# writes them out as UTF-16.
registry_keys() {
  local root
  for root in 'HKLM\Software' 'HKCU\Software'; do
    "$wine_run" "$prefix" reg export "$root" 'C:\pramik-registry.reg' /y >/dev/null 2>&1 ||
      fail "reg export $root"
    iconv -f UTF-16 -t UTF-8 "$prefix/drive_c/pramik-registry.reg" | tr -d '\r' |
      grep -i '^\[.*pramik' || true
  done
  rm -f "$prefix/drive_c/pramik-registry.reg"
}
keys_before=$(registry_keys)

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
keys_installed=$(registry_keys)
grep -q 'Software\\Pramik developers' <<<"$keys_installed" ||
  fail "the installer wrote no key of its own: $keys_installed"
# _?= runs the uninstaller where it is, so that it ends only when it is done.
"$wine_run" "$prefix" "$unix_dir/Uninstall.exe" /S "_?=$target_dir" || fail "the uninstaller failed"
for file in pramik.exe pramik-plot.exe LICENSE README.txt; do
  [ ! -e "$unix_dir/$file" ] || fail "left after uninstalling: $file"
done
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left after uninstalling"
keys_after=$(registry_keys)
[ "$keys_after" = "$keys_before" ] ||
  fail "registry keys left after uninstalling:"$'\n'"$(diff <(echo "$keys_before") <(echo "$keys_after"))"
rm -rf "$unix_dir"
echo "zip, installer and uninstaller checked"
