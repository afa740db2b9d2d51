/*
 * Shows the system's message box with described captions and turns the pressed button into a yes
 * or no. ShowBox leaves the description in a thread-local record and sets a hook on its own
 * thread; while MessageBoxW runs, the hook catches the box's activation and has Describe letter
 * its buttons and, where there are two, replace its window procedure. The identifiers from
 * ButtonId tie the steps together: they letter the buttons, end the box on Esc and are matched
 * against the result.
 */
#include "win32/message_boxes.h"

#include <algorithm>
#include <vector>

#include "app/application_title.h"
#include "app/fault_text.h"
#include "files/wide_text.h"

namespace pramik {

namespace {

// The box being shown on this thread, while its window is being made.
struct ShowingBox {
  // Null once the box has been lettered, so the hook ignores later activations.
  const BoxDescription* described = nullptr;
  HHOOK hook = nullptr;
};
thread_local ShowingBox showing;

constexpr wchar_t kCancelAnswerProperty[] = L"PramikCancelAnswer";
constexpr wchar_t kOwnProcedureProperty[] = L"PramikBoxProcedure";

// With two buttons, one must be yes and the other no, or both would get the same identifier.
int ButtonId(const BoxDescription& box, std::size_t index) {
  if (box.buttons.size() == 1) return IDOK;
  return box.buttons[index].yes ? IDYES : IDNO;
}

UINT Style(const BoxDescription& box) {
  UINT style = box.buttons.size() == 1 ? MB_OK : MB_YESNO;
  switch (box.icon) {
    case BoxIcon::none:
      break;
    case BoxIcon::question:
      style |= MB_ICONQUESTION;
      break;
    case BoxIcon::stop:
      style |= MB_ICONSTOP;
      break;
  }
  return style | MB_DEFBUTTON1 | MB_SETFOREGROUND;
}

// A box with Yes and No has no cancel button of its own, so the system's box ignores Esc and
// offers no close button. Here Esc and the close button press the described cancel button.
LRESULT CALLBACK CancelPressesItsButton(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read before WM_NCDESTROY removes the property, because the call at the end still needs it.
  const auto own = reinterpret_cast<WNDPROC>(GetPropW(box, kOwnProcedureProperty));
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(box, reinterpret_cast<INT_PTR>(GetPropW(box, kCancelAnswerProperty)));
    return 0;
  }
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    RemovePropW(box, kOwnProcedureProperty);
    RemovePropW(box, kCancelAnswerProperty);
  }
  return CallWindowProcW(own, box, message, wParam, lParam);
}

void Describe(HWND box, const BoxDescription& described) {
  for (std::size_t i = 0; i < described.buttons.size(); ++i) {
    SetDlgItemTextW(box, ButtonId(described, i), ToWide(described.buttons[i].caption).c_str());
  }
  // A box with OK alone already closes on Esc.
  if (described.buttons.size() < 2) return;
  const int cancelId = ButtonId(described, static_cast<std::size_t>(described.cancelButton));
  SetPropW(box, kCancelAnswerProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(cancelId)));
  // Stored before the procedure is replaced, since the new one looks it up for every message.
  SetPropW(box, kOwnProcedureProperty,
           reinterpret_cast<HANDLE>(GetWindowLongPtrW(box, GWLP_WNDPROC)));
  SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CancelPressesItsButton));
  EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

// Catches the box's window as it is activated, before the user sees it.
LRESULT CALLBACK WatchForTheBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && showing.described != nullptr) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring_view(className) == L"#32770") {
      Describe(window, *showing.described);
      // Without this, switching away and back would store CancelPressesItsButton as the box's own
      // procedure, and it would call itself endlessly.
      showing.described = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool ShowBox(HWND owner, const BoxDescription& box, std::wstring_view applicationTitle,
             std::wstring_view text) {
  const std::wstring title = box.title.empty() ? std::wstring(applicationTitle) : ToWide(box.title);
  // MessageBoxW dispatches messages, so another box can open on this thread inside it; the outer
  // record is put back afterwards.
  const ShowingBox outer = showing;
  showing.described = &box;
  showing.hook = SetWindowsHookExW(WH_CBT, &WatchForTheBox, nullptr, GetCurrentThreadId());
  const int pressed = MessageBoxW(owner, std::wstring(text).c_str(), title.c_str(), Style(box));
  if (showing.hook != nullptr) UnhookWindowsHookEx(showing.hook);
  showing = outer;
  for (std::size_t i = 0; i < box.buttons.size(); ++i) {
    if (ButtonId(box, i) == pressed) return box.buttons[i].yes;
  }
  // Reached when no identifier matches, as when MessageBoxW fails and returns 0: that counts as
  // the cancel button.
  return box.buttons[static_cast<std::size_t>(box.cancelButton)].yes;
}

std::wstring ProgramApplicationTitle() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return ToWide(ApplicationTitle("pramik"));
    // A path cut short returns the full buffer size, so only a smaller length is complete;
    // otherwise the buffer doubles, 260 to 520 and on.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // The rule reads the name after the last "/"; Windows separates folders with "\".
  std::replace(path.begin(), path.end(), L'\\', L'/');
  // A path such as C:\a\b.exe arrives here as C:/a/b.exe.
  return ToWide(ApplicationTitle(ToUtf8(std::wstring_view(path.data(), path.size()))));
}

void MessageBoxes::ShowInformation(HWND owner, std::string_view text) const {
  ShowBox(owner, InformationBox(), applicationTitle_, ToWide(text));
}

bool MessageBoxes::Confirm(HWND owner, std::string_view text) const {
  return ShowBox(owner, ConfirmationBox(), applicationTitle_, ToWide(text));
}

void MessageBoxes::ShowFault(HWND owner, std::string_view message) const {
  ShowBox(owner, FaultBox(), applicationTitle_, ToWide(FaultText(message)));
}

}  // namespace pramik
