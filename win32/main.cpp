// pramik.exe: the Win32 window; everything it does is in the windows library.
#include <windows.h>

#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  return pramik::RunApplication(showCommand);
}
