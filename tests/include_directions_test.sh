#!/usr/bin/env bash
# The libraries depend one way, down: numeric <- picture <- graph <- app <- the front ends. A
# source that includes a header of a folder above its own breaks that, whatever the build
# happens to link. Usage: include_directions_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# What each folder may include of the project's own folders (or, named in full, single headers):
# the standard C++ folders, and the Win32 window, which writes its files with pramik-plot's
# file writer and includes no other front end.
declare -A allowed=(
  [numeric]="numeric"
  [picture]="numeric picture"
  [graph]="numeric picture graph"
  [app]="numeric picture graph app"
  [windows]="numeric picture graph app windows tools/file_writer.h"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$line")
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    if [[ " ${allowed[$folder]} " != *" $included "* && " ${allowed[$folder]} " != *" $header "* ]]; then
      echo "$file includes $included/, above $folder/: ${line#*:}"
      status=1
    fi
  done < <(grep -rE '^#include "[^/"]+/' "$folder" --include='*.h' --include='*.cpp' || true)
done
exit $status
