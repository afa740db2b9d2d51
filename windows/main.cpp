// pramik.exe: the Win32 window; everything it does is in the windows library.
#include <windows.h>

#include "windows/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  return pramik::RunApplication(showCommand);
}
