#include "win32/unit2.h"

#include <string>

#include "app/window_description.h"
#include "files/wide_text.h"
#include "win32/window_layout.h"

namespace pramik {

namespace {

// A popup with the overlapped window's frame, which on Windows looks and behaves the same. Wine
// tells an X11 window manager that an owned window which is no popup is a normal window kept off
// the taskbar, and openbox gives such a window no focus when it appears: the disabled main
// window would stay active under the modal one. An owned popup it calls a dialog, which gets it.
constexpr DWORD kStyle = WS_POPUP | WS_OVERLAPPEDWINDOW;

std::wstring AboutText() {
  std::string text;
  bool first = true;
  for (const std::string_view line : AboutLines()) {
    if (!first) text += "\r\n";
    text += line;
    first = false;
  }
  return ToWide(text);
}

}  // namespace

TForm2::TForm2(HWND owner) : owner_(owner) {
  const WindowDescription& described = AboutWindow();
  RegisterWindowClass(described, &Procedure);
  const DescribedWindow made = MakeDescribedWindow(described, kStyle, owner, nullptr, this);
  window_ = made.window;
  ratio_ = made.ratio;
  controls_.Make(window_, described, ratio_, nullptr);
  Memo1 = controls_.Find("Memo1");
  Button1 = controls_.Find("Button1");
  SetWindowTextW(Memo1, AboutText().c_str());
  controls_.FitTextBoxes();
  focus_ = Memo1;
}

TForm2::~TForm2() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void TForm2::ShowModal() {
  if (showing_) return;
  showing_ = true;
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
  SetFocus(focus_ != nullptr ? focus_ : Memo1);
  MSG message;
  while (showing_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      // The program is ending: the loop that waits for it gets its quit again.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      Close();
      break;
    }
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TForm2::Button1Click() {
  Close();
}

void TForm2::Close() {
  // The owner is enabled before this window goes, so the activation passes to it.
  const bool wasShowing = showing_;
  showing_ = false;
  if (owner_ != nullptr && wasShowing) EnableWindow(owner_, TRUE);
  ShowWindow(window_, SW_HIDE);
  if (owner_ != nullptr && wasShowing) SetActiveWindow(owner_);
}

LRESULT CALLBACK TForm2::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TForm2* form = FormOf<TForm2>(window, message, lParam);
  if (form == nullptr || form->window_ != window) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return form->Handle(message, wParam, lParam);
}

LRESULT TForm2::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND self = window_;
  if (const std::optional<LRESULT> answer =
          controls_.HandleCommonMessage(self, message, wParam, lParam, focus_)) {
    return *answer;
  }
  switch (message) {
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == Button1 && HIWORD(wParam) == BN_CLICKED) {
        Button1Click();
      }
      // Enter and Esc (IDOK, IDCANCEL) press nothing.
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DPICHANGED:
      ratio_ = controls_.FollowDpiChange(window_, wParam, lParam);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(self, message, wParam, lParam);
}

}  // namespace pramik
