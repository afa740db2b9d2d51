// Printing from the Win32 window: the printed page the program describes once, laid out on a
// printer's device context, top to bottom: the title, the picture at its laid-out size on paper
// drawn at the print's ratio, the description of its lines and crossings, and the table of
// values, its rows going on over as many pages as they need. The calls that reach the printer
// go through PrintCalls, so that a test can stand in for the printer and the print dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pramik {

class PixelBuffer;
struct PrintedPage;

struct PrintCalls {
  // The print dialog (PrintDlgEx): the chosen printer's device context, which the caller
  // deletes, or null when the user cancels or there is no printer.
  std::function<HDC(HWND owner)> choosePrinter;
  // The printer's dots per inch across and down, and its printable area in dots.
  std::function<int(HDC, int index)> deviceCaps;
  std::function<int(HDC, const std::wstring& documentName)> startDoc;
  std::function<int(HDC)> startPage;
  std::function<int(HDC)> endPage;
  std::function<int(HDC)> endDoc;
  std::function<int(HDC)> abortDoc;
  // The picture's bits into a rectangle of the page, in dots.
  std::function<bool(HDC, const RECT&, const PixelBuffer&)> drawPicture;
  // A text in a rectangle of the page, in the font selected; the flags are DrawText's.
  std::function<int(HDC, const std::wstring&, RECT&, UINT flags)> drawText;
};

// The system's: comdlg32's PrintDlgExW (loaded when first used) and GDI.
PrintCalls SystemPrintCalls();

// Prints the page on the chosen printer; false when the printer would not take the document.
[[nodiscard]] bool PrintPage(const PrintedPage& page, HDC printer, const PrintCalls& calls);

}  // namespace pramik
