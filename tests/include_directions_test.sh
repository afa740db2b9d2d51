#!/usr/bin/env bash
# The libraries depend one way, down: numeric <- picture <- graph <- app <- the front ends, with
# files/ beside app/. A source that includes a header of a folder above its own, or of another
# front end, breaks that, whatever the build happens to link. And the Win32 API is called only
# by the Win32 window and by the Windows halves of the file writer, its text conversion and
# pramik-plot's console. Usage: include_directions_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# What each folder may include of the project's own folders. The front ends are the Qt window
# (ui/ on platform/), the Win32 window, the page and pramik-plot: each includes the standard C++
# folders, files/ where it writes files, and only its own.
declare -A allowed=(
  [numeric]="numeric"
  [picture]="numeric picture"
  [graph]="numeric picture graph"
  [app]="numeric picture graph app"
  [files]="files"
  [platform]="numeric picture graph app files platform"
  [ui]="numeric picture graph app files platform ui"
  [win32]="numeric picture graph app files win32"
  [web]="numeric picture graph app web"
  [plot]="numeric picture graph app files plot"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    if [[ " ${allowed[$folder]} " != *" $included "* ]]; then
      echo "$file includes $included/, which $folder/ may not: ${line#*:}"
      status=1
    fi
  done < <(grep -rE '^#include "[^/"]+/' "$folder" --include='*.h' --include='*.cpp' || true)
done

# Where the Win32 API may be included.
win32_headers='^#include <(windows|shellapi|commctrl|commdlg|shlobj|oleacc|uiautomation[a-z]*|objbase|ole2|io)\.h>'
win32_places='^(win32/[^:]*|files/(file_writer_windows\.cpp|file_system_calls\.h|wide_text\.cpp)|plot/console\.cpp):'
while IFS= read -r line; do
  if ! grep -qE "$win32_places" <<<"$line"; then
    echo "Win32 outside the Win32 window and the Windows halves: $line"
    status=1
  fi
done < <(grep -rnE "$win32_headers" numeric picture graph app files platform ui win32 web plot \
           main.cpp --include='*.h' --include='*.cpp' || true)
exit $status
