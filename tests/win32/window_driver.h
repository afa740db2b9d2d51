// Driving the Win32 windows from a test: pumping the messages the commands post, and answering a
// modal window (a message box, the About window) from a second thread while the test's thread
// waits inside the modal loop, as a user would answer it.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/described_controls.h"

namespace pramik::testing {

// Handles every message waiting on this thread, dialog keys as the program's loop does.
inline void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

inline std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

inline std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The first visible top-level window of a thread (or of any thread of a process) whose class is
// given; null if there is none.
inline HWND FindShownWindow(DWORD threadId, const std::wstring& className) {
  struct Search {
    const std::wstring* className;
    HWND found = nullptr;
  } search{&className};
  EnumThreadWindows(
      threadId,
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && ClassOf(window) == *search->className) {
          search->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline HWND FindProcessWindow(DWORD processId, const std::wstring& className) {
  struct Search {
    DWORD processId;
    const std::wstring* className;
    HWND found = nullptr;
  } search{processId, &className};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search->processId && IsWindowVisible(window) &&
            ClassOf(window) == *search->className) {
          search->found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Waits up to a limit for find to give a window.
inline HWND WaitForWindow(const std::function<HWND()>& find,
                          std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (HWND found = find()) return found;
    Sleep(10);
  }
  return nullptr;
}

// What a message box showed.
struct SeenBox {
  bool seen = false;
  std::wstring title;
  std::wstring text;
  HICON icon = nullptr;
  std::vector<std::wstring> buttons;  // captions, in the box's order
  std::wstring defaultButton;         // pressed by Enter
};

inline SeenBox ReadBox(HWND box) {
  SeenBox seen;
  seen.seen = true;
  seen.title = TextOf(box);
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring className = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(className.c_str(), L"Button") == 0) {
      seen.buttons.push_back(TextOf(child));
      if (style & BS_DEFPUSHBUTTON) seen.defaultButton = TextOf(child);
    } else if (_wcsicmp(className.c_str(), L"Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        seen.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      } else if (GetDlgCtrlID(child) == 0xFFFF) {
        seen.text = TextOf(child);
      }
    }
  }
  return seen;
}

// Presses the button of a box with the given caption, or Esc when the caption is empty.
inline void Press(HWND box, const std::wstring& caption) {
  HWND any = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (_wcsicmp(ClassOf(child).c_str(), L"Button") != 0) continue;
    any = child;
    if (!caption.empty() && TextOf(child) == caption) {
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), BN_CLICKED),
                   reinterpret_cast<LPARAM>(child));
      return;
    }
  }
  if (caption.empty() && any != nullptr) {
    // As the keyboard sends it: to the control with the focus, a button of the box.
    PostMessageW(any, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(any, WM_KEYUP, VK_ESCAPE, 0);
  }
}

// Answers the next message box of this thread from another thread: records it, then presses the
// button captioned answer (Esc when it is empty). Seen() waits for that to have happened.
class BoxAnswer {
 public:
  explicit BoxAnswer(std::wstring answer) : answer_(std::move(answer)) {
    const DWORD threadId = GetCurrentThreadId();
    thread_ = std::thread([this, threadId] {
      HWND box = WaitForWindow([&] { return FindShownWindow(threadId, L"#32770"); });
      if (box == nullptr) return;
      seen_ = ReadBox(box);
      Press(box, answer_);
    });
  }
  BoxAnswer(const BoxAnswer&) = delete;
  BoxAnswer& operator=(const BoxAnswer&) = delete;
  ~BoxAnswer() {
    if (thread_.joinable()) thread_.join();
  }

  const SeenBox& Seen() {
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  std::wstring answer_;
  SeenBox seen_;
  std::thread thread_;
};

// Runs whileOpen on another thread once a window of this thread's with the given class is shown.
class WhenShown {
 public:
  WhenShown(const std::wstring& className, std::function<void(HWND)> whileOpen) {
    const DWORD threadId = GetCurrentThreadId();
    thread_ = std::thread([=, whileOpen = std::move(whileOpen)] {
      if (HWND window = WaitForWindow([&] { return FindShownWindow(threadId, className); })) {
        whileOpen(window);
      }
    });
  }
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;
  ~WhenShown() { Wait(); }
  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace pramik::testing
