#!/usr/bin/env bash
# pramik-plot.exe against the Linux pramik-plot: for the same command line, in two folders that
# start alike, both leave the same files, byte for byte, and say the same with the same exit
# code. Among the requests: PNG and SVG pictures, several lines at scale 2, a Czech file name, an
# older file replaced, and the failures of each kind (exit codes 1, 2, 64 and 73), which must
# leave the older file as it was; among those of 73, a missing folder and a folder in the file's
# place.
# Usage: windows_plot_test.sh HOST_PLOT SCRATCH EMULATOR... WINDOWS_PLOT
set -euo pipefail
host=$1
scratch=$2
shift 2
windows=("$@")

# Wine hands the program its arguments converted from the locale's character set: UTF-8 here,
# as the Czech names are.
export LC_ALL=C.UTF-8

rm -rf "$scratch"
mkdir -p "$scratch/linux" "$scratch/windows"
status=0

fail() {
  echo "FAIL: $*"
  status=1
}

# run FOLDER PROGRAM... ARGUMENTS: exit code, standard output and error into FOLDER's .run-*.
run() {
  local folder=$1
  shift
  local code=0
  (cd "$scratch/$folder" && "$@" >"$scratch/$folder.out" 2>"$scratch/$folder.err") || code=$?
  echo "$code" >"$scratch/$folder.code"
  # A Windows program ends its lines with CR LF in a file or a pipe, as Windows' programs do.
  sed -i 's/\r$//' "$scratch/$folder.out" "$scratch/$folder.err"
}

# same EXPECTED_EXIT_CODE ARGUMENTS...: both programs, then everything compared.
same() {
  local expected=$1
  shift
  run linux "$host" "$@"
  run windows "${windows[@]}" "$@"
  local what="pramik-plot $*"
  [ "$(cat "$scratch/linux.code")" = "$expected" ] ||
    fail "$what: Linux exit code $(cat "$scratch/linux.code"), expected $expected"
  [ "$(cat "$scratch/windows.code")" = "$expected" ] ||
    fail "$what: Windows exit code $(cat "$scratch/windows.code"), expected $expected"
  cmp -s "$scratch/linux.out" "$scratch/windows.out" ||
    fail "$what: standard output differs: $(diff "$scratch/linux.out" "$scratch/windows.out")"
  cmp -s "$scratch/linux.err" "$scratch/windows.err" ||
    fail "$what: standard error differs: $(diff "$scratch/linux.err" "$scratch/windows.err")"
  diff -r "$scratch/linux" "$scratch/windows" >/dev/null ||
    fail "$what: the folders differ: $(diff -r "$scratch/linux" "$scratch/windows" 2>&1 | head -5)"
}

same 0 -o graf.png
same 0 --line=-2,3 --line=1,0 --line=-0.5,-4 --x=-8,8 --y=-6,6 --size=800x600 --scale=2 \
  -o 'více přímek@2x.png'
same 0 --line=1,0 --line=-0.5,-4 -o graf.svg
# The table of values: the same extended arithmetic and texts in the Windows build, and a fault
# that writes nothing.
same 0 --line=1E-5,1E-3 --line=-0.5,-4 --line=3.3E1,-0 --x=-1E9,1E9 --y=-1E12,1E12 -o tabulka.csv
same 2 --line=1,0 --line=1E-30,1 -o 'tabulka s chybou.csv'
# An older file replaced, and left alone by failing runs after.
for folder in linux windows; do
  echo "an older picture" >"$scratch/$folder/starý graf.png"
done
same 0 --line=0.5,1 -o 'starý graf.png'
same 1 --line=abc,1 -o 'starý graf.png'
same 2 --line=-2,1E5000 -o 'starý graf.png'
same 64 --dpi=300 -o 'starý graf.png'
same 73 -o 'žádná složka/graf.png'
# The failures of the file itself: a folder in its place, and a file without write permission,
# which POSIX's rename replaces and so does wine's move (Windows refuses it: "Permission denied").
mkdir "$scratch/linux/složka.png" "$scratch/windows/složka.png"
same 73 -o složka.png
for folder in linux windows; do
  echo "a read-only picture" >"$scratch/$folder/jen ke čtení.png"
  chmod a-w "$scratch/$folder/jen ke čtení.png"
done
same 0 -o 'jen ke čtení.png'
same 0 --version

# What the checks above compare must be there: the files, and the failures' messages.
for file in graf.png 'více přímek@2x.png' graf.svg tabulka.csv 'starý graf.png' 'jen ke čtení.png'; do
  [ -s "$scratch/windows/$file" ] || fail "pramik-plot.exe wrote no $file"
done
[ "$(ls -A "$scratch/windows" | wc -l)" = 7 ] || fail "stray files: $(ls -A "$scratch/windows")"
[ -z "$(ls -A "$scratch/windows/složka.png")" ] || fail "files left in the folder in the way"
while IFS='|' read -r output reason; do
  run windows "${windows[@]}" -o "$output"
  grep -qx "pramik-plot: cannot write $output: $reason" "$scratch/windows.err" ||
    fail "the cannot-write message for $output: $(cat "$scratch/windows.err")"
done <<'MESSAGES'
žádná složka/graf.png|No such file or directory
složka.png|Is a directory
MESSAGES

[ $status -eq 0 ] && echo "pramik-plot.exe wrote and said what pramik-plot does"
exit $status
