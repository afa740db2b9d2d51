#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root as dpkg would
# install it, and checks what a user gets: the programs run from there, the desktop files pass
# their validators, the package asks for the run-time packages the programs need, carries its
# licence, changelog and manual pages, and Debian's own checker (lintian) finds no error in it and
# the programs built with Debian's hardening flags.
# Usage: debian_package_test.sh CPACK BUILD_DIR SCRATCH_DIR
set -euo pipefail

cpack=$1
build=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack could not build the package"
fi
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The package names alone, one a line (versions and alternatives dropped).
names=$(sed 's/([^)]*)//g; s/ //g' <<<"$depends" | tr ',|' '\n\n')
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation2 qt6-qpa-plugins; do
  # Distributions after the 64-bit time transition name some libraries with a t64 suffix.
  grep -Fxq -e "$needed" -e "${needed}t64" <<<"$names" || fail "Depends lacks $needed"
done

# Natively on Wayland desktops where the user's system allows it.
grep -Fq qt6-wayland <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Recommends lacks qt6-wayland"

# Its informational tags too: the hardening ones among them (bind-now, fortified functions, PIE,
# read-only relocations) say a program was built without Debian's hardening flags.
checked=$(lintian --fail-on error --display-info "$deb") || { echo "$checked"; fail "lintian reports errors"; }
[ -z "$checked" ] || echo "$checked"
! grep -q 'hardening-' <<<"$checked" || fail "lintian finds the programs not hardened"

root=$scratch/root
dpkg -x "$deb" "$root"
app_id=cz.pramik.Pramik
doc=$root/usr/share/doc/pramik
[ -f "$doc/copyright" ] || fail "the copyright file is not installed"
grep -q '^License: Expat' "$doc/copyright" || fail "the copyright file does not give the MIT licence"
grep -q 'SIL Open Font License' "$doc/copyright" || fail "the copyright file says nothing of the font's licence"
changelog_version=$(zcat "$doc/changelog.gz" | sed -n '1s/^pramik (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the changelog's latest version is '$changelog_version'"
for page in pramik pramik-plot; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "the manual page $page(1) is not installed"
done
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo does not name the licence"
for file in usr/bin/pramik usr/bin/pramik-plot; do
  [ -x "$root/$file" ] || fail "$file is not installed as a program"
done
for file in usr/share/applications/$app_id.desktop \
  usr/share/icons/hicolor/scalable/apps/$app_id.svg \
  usr/share/metainfo/$app_id.metainfo.xml; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"

# The stack protector, which lintian no longer looks for.
for program in pramik pramik-plot; do
  readelf --wide --dyn-syms "$root/usr/bin/$program" | grep __stack_chk_fail >/dev/null ||
    fail "$program is built without the stack protector"
done

# Nothing of the build folder may be needed at run time.
if readelf -d "$root/usr/bin/pramik-plot" | grep -Eq 'RPATH|RUNPATH'; then
  fail "pramik-plot keeps a library search path"
fi

# Without a display: pramik-plot picks the offscreen platform itself.
version=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/pramik-plot" --version)
[ "$version" = "pramik-plot $(dpkg-deb -f "$deb" Version)" ] || fail "--version says: $version"
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY \
  "$root/usr/bin/pramik-plot" --line=1,0 -o "$scratch/graf.png"
[ "$(head -c 8 "$scratch/graf.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "graf.png is not a PNG file"
echo "PASS: $(basename "$deb")"
