#include "win32/application.h"

#include <windows.h>

#include "win32/described_controls.h"
#include "win32/fonts.h"
#include "win32/message_boxes.h"
#include "win32/unit1.h"
#include "win32/unit2.h"
#include "win32/window_layout.h"

namespace pramik {

int RunApplication(int showCommand) {
  BecomeAwareOfEachMonitor();
  LoadEmbeddedFonts();
  const MessageBoxes boxes(ProgramApplicationTitle());
  TForm1 Form1(boxes);
  TForm2 Form2(Form1.window());
  Form1.SetAboutWindow(&Form2);
  Form1.SetDestroyedHandler([] { PostQuitMessage(0); });
  Form1.Show(showCommand);
  MSG message;
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace pramik
