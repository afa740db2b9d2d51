#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root as dpkg would
# install it, and checks what a user gets: the programs run from there, the desktop files pass
# their validators, and the package asks for the run-time packages the programs need.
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

root=$scratch/root
dpkg -x "$deb" "$root"
app_id=cz.pramik.Pramik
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
