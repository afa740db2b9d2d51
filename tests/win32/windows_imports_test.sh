#!/usr/bin/env bash
# The Windows build's programs run on a bare Windows: every DLL they import is one of Windows'
# own. A libstdc++, libgcc or winpthread DLL (a link that is not static) would have to be
# shipped beside each program, and a program without it does not start. The programs the build
# makes are checked, not the installer or the packages' copies of the programs.
# Usage: windows_imports_test.sh OBJDUMP BUILD_DIR
set -euo pipefail
objdump=$1
build=$2

# Windows' own libraries (the system's C runtime msvcrt.dll among them), in lower case.
declare -A system_dll
for dll in kernel32.dll msvcrt.dll user32.dll gdi32.dll advapi32.dll shell32.dll comdlg32.dll \
           comctl32.dll ole32.dll oleaut32.dll shcore.dll uxtheme.dll dwmapi.dll shlwapi.dll \
           version.dll ws2_32.dll bcrypt.dll imm32.dll winmm.dll oleacc.dll; do
  system_dll[$dll]=1
done

programs=()
while IFS= read -r -d '' program; do
  programs+=("$program")
done < <(find "$build" \( -name CMakeFiles -o -name 'wine-prefix*' -o -name _CPack_Packages \
  -o -name windows_package \) -prune -o -name '*.exe' -type f ! -name 'pramik-*-win64.exe' -print0)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no program in $build"
  exit 1
fi

status=0
for program in "${programs[@]}"; do
  imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [ -z "$imports" ]; then
    echo "${program#"$build"/}: no imports found (not a Windows program?)"
    status=1
  fi
  for dll in $imports; do
    if [ -z "${system_dll[${dll,,}]-}" ]; then
      echo "${program#"$build"/} imports $dll, which is not Windows' own"
      status=1
    fi
  done
done
echo "${#programs[@]} programs checked"
exit $status
