#!/bin/sh
# Fails when the program, or any library it loads, is a Qt library: pramik-plot must start
# without Qt. Usage: links_no_qt_test.sh PROGRAM
set -eu
program=$1
libraries=$(ldd "$program")
echo "$libraries"
if echo "$libraries" | grep -i 'libqt'; then
  echo "FAIL: $program loads Qt" >&2
  exit 1
fi
echo "$program loads no Qt library"
