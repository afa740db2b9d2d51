// The About window, Form2: what the program does and what each button of the main window is for.
// Made once, hidden, and shown modally for the main window each time "O programu" is chosen;
// closing it only hides it, so it keeps what was typed into it, its place and its size.
#pragma once

#include <windows.h>

#include <string_view>

#include "picture/pixel_ratio.h"
#include "win32/described_controls.h"

namespace pramik {

class TForm2 {
 public:
  // owner: the main window, which the About window stays above and which it disables while shown.
  explicit TForm2(HWND owner);
  TForm2(const TForm2&) = delete;
  TForm2& operator=(const TForm2&) = delete;
  ~TForm2();

  HWND window() const { return window_; }
  HWND Control(std::string_view name) const { return controls_.Find(name); }

  // Shows the window; returns once it is closed, the owner having taken no input meanwhile.
  void ShowModal();
  // "Konec": closes the window, which ends the showing.
  void Button1Click();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Close();

  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  PixelRatio ratio_;
  DescribedControls controls_;
  HWND Memo1 = nullptr;
  HWND Button1 = nullptr;
  // The control that had the focus when the window was last left.
  HWND focus_ = nullptr;
  bool showing_ = false;
};

}  // namespace pramik
