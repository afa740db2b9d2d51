#!/usr/bin/env bash
# The manual pages: groff finds nothing to warn about (for the printer and the terminal), and
# pramik-plot(1) explains every option that `pramik-plot --help` lists.
# Usage: manual_pages_test.sh PRAMIK_PLOT PRAMIK.1 PRAMIK-PLOT.1
set -euo pipefail

plot=$1
pramik_page=$2
plot_page=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for page in "$pramik_page" "$plot_page"; do
  for device in ps utf8; do
    warnings=$(groff -ww -z -man -T"$device" "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff -T$device on $(basename "$page"):"$'\n'"$warnings"
  done
done

rendered() {
  groff -man -Tutf8 -P-cbou "$1" 2>/dev/null
}

plot_text=$(rendered "$plot_page")
options=$("$plot" --help | sed -n 's/^  \(-[-a-z]*\).*/\1/p')
[ -n "$options" ] || fail "no options found in pramik-plot --help"
for option in $options; do
  grep -q -e "$option" <<<"$plot_text" || fail "pramik-plot(1) does not explain $option"
done
for status in 0 1 2 64 73; do
  grep -Eq "^ +$status( |$)" <<<"$plot_text" || fail "pramik-plot(1) lacks exit status $status"
done

pramik_text=$(rendered "$pramik_page")
grep -q "Wayland" <<<"$pramik_text" && grep -q "(2, 3)" <<<"$pramik_text" ||
  fail "pramik(1) does not say that on Wayland the window cannot stand at (2, 3)"
echo PASS
