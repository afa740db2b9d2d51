#!/usr/bin/env bash
# The manual pages: groff finds nothing to warn about (for the printer and the terminal), and
# `pramik-plot --help`, pramik-plot(1) and README.md tell the same command line: the same
# options, the same usage line, the same defaults and exit statuses; the Windows package's
# README.txt names no option the program does not take.
# Usage: manual_pages_test.sh PRAMIK_PLOT PRAMIK.1 PRAMIK-PLOT.1 README.md README.txt.in
set -euo pipefail

plot=$1
pramik_page=$2
plot_page=$3
readme=$4
windows_readme=$5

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

# Every option word (-o, --line, ...) of a text, one a line, sorted.
option_words() {
  grep -oP '(?<![\w-])--?[a-z][-a-z]*' | sort -u
}
same_words() { # NAME_A WORDS_A NAME_B WORDS_B
  [ "$2" = "$4" ] || fail "$1 and $3 differ in their options:"$'\n'"$(diff <(echo "$2") <(echo "$4"))"
}
help_text=$("$plot" --help)
help_options=$(option_words <<<"$help_text")
# The whole page: its synopsis and examples name no other option than its OPTIONS explain.
page_options=$(option_words <<<"$plot_text")
same_words "pramik-plot --help" "$help_options" "pramik-plot(1)" "$page_options"

# README's section on pramik-plot: its usage line is the program's, and it names no option the
# program does not take; its exit statuses are the manual page's.
section=$(sed -n '/^## .*pramik-plot/,/^## /p' "$readme")
[ -n "$section" ] || fail "README.md has no section on pramik-plot"
usage=$(head -n1 <<<"$help_text")
grep -qxF "${usage#usage: }" <<<"$section" ||
  fail "README.md does not give pramik-plot's usage line: ${usage#usage: }"
unknown=$(comm -23 <(option_words <<<"$section") <(echo "$help_options"))
[ -z "$unknown" ] || fail "README.md names options pramik-plot does not take: $unknown"
unknown=$(comm -23 <(option_words <"$windows_readme") <(echo "$help_options"))
[ -z "$unknown" ] || fail "README.txt names options pramik-plot does not take: $unknown"
readme_statuses=$(grep -A3 '^Exit status:' <<<"$section" | grep -oE '(^|; |: )[0-9]+ ' |
  grep -oE '[0-9]+' | sort -un | tr '\n' ' ')
page_statuses=$(sed -n '/^EXIT STATUS/,/^EXAMPLES/p' <<<"$plot_text" | grep -oE '^ +[0-9]+( |$)' |
  grep -oE '[0-9]+' | sort -un | tr '\n' ' ')
[ "$readme_statuses" = "$page_statuses" ] ||
  fail "README.md's exit statuses ($readme_statuses) are not pramik-plot(1)'s ($page_statuses)"
help_statuses=$(sed -n '/^Exit status:/,$p' <<<"$help_text" | grep -oE '(^|; |: )[0-9]+ ' |
  grep -oE '[0-9]+' | sort -un | tr '\n' ' ')
[ "$help_statuses" = "$page_statuses" ] ||
  fail "pramik-plot --help's exit statuses ($help_statuses) are not pramik-plot(1)'s ($page_statuses)"

# The defaults --help gives are the manual page's.
while read -r default; do
  grep -qF -- "$default" <<<"$plot_text" || fail "pramik-plot(1) does not give the default $default"
done < <(grep -oP '\(default \K[^ ),]+(,[^ ),]+)?' <<<"$help_text")

pramik_text=$(rendered "$pramik_page")
grep -q "Wayland" <<<"$pramik_text" && grep -q "(2, 3)" <<<"$pramik_text" ||
  fail "pramik(1) does not say that on Wayland the window cannot stand at (2, 3)"
echo PASS
