// The table of values, Form3, on Win32: each drawn line's y at the whole numbers x, in a list
// view with a column per line, headed by its equation, beside the main window. Modeless: it
// stays open while the user works, follows every command (SetTable), says that nothing is drawn
// while it is empty, and copies its rows as tab-separated text (Ctrl+C). Made when first opened,
// then only shown and hidden; it closes by its button, the title bar and Alt+F4, not by Esc.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "app/value_table.h"
#include "picture/pixel_ratio.h"
#include "win32/described_controls.h"

namespace pramik {

class TForm3 {
 public:
  // owner: the main window, which it stays above.
  explicit TForm3(HWND owner);
  TForm3(const TForm3&) = delete;
  TForm3& operator=(const TForm3&) = delete;
  ~TForm3();

  HWND window() const { return window_; }
  HWND Control(std::string_view name) const { return controls_.Find(name); }

  // Shows the window, or brings it to the front when it is open already.
  void ShowTable();
  // The table to show from now on.
  void SetTable(ValueTable table);
  // Ctrl+C: the selected rows, or the whole table with its headings when none or all is
  // selected, as tab-separated text with CR LF.
  std::wstring SelectionText() const;
  void CopySelection();
  // "Zavřít".
  void Button1Click();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Close();

  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  PixelRatio ratio_;
  DescribedControls controls_;
  HWND Tabulka1 = nullptr;
  HWND Label1 = nullptr;
  HWND Button1 = nullptr;
  HWND focus_ = nullptr;
  ValueTable table_;
  int columns_ = 0;
};

}  // namespace pramik
