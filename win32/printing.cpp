#include "win32/printing.h"

#include <commdlg.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/printed_page.h"
#include "files/wide_text.h"
#include "picture/canvas.h"
#include "picture/pixel_buffer.h"

namespace pramik {
namespace {

// The common dialogs' library is loaded when the program first prints, not when it starts.
HDC AskForPrinter(HWND owner) {
  using PrintDialogFunction = HRESULT(WINAPI*)(PRINTDLGEXW*);
  static const PrintDialogFunction function = [] {
    HMODULE library = LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) return PrintDialogFunction{};
    return reinterpret_cast<PrintDialogFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "PrintDlgExW")));
  }();
  if (function == nullptr) return nullptr;
  PRINTPAGERANGE range{};
  PRINTDLGEXW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE;
  dialog.nPageRanges = 0;
  dialog.nMaxPageRanges = 1;
  dialog.lpPageRanges = &range;
  dialog.nMinPage = 1;
  dialog.nMaxPage = 1;
  dialog.nCopies = 1;
  dialog.nStartPage = START_PAGE_GENERAL;
  const HRESULT result = function(&dialog);
  if (dialog.hDevMode != nullptr) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames != nullptr) GlobalFree(dialog.hDevNames);
  if (result != S_OK || dialog.dwResultAction != PD_RESULT_PRINT) {
    if (dialog.hDC != nullptr) DeleteDC(dialog.hDC);
    return nullptr;
  }
  return dialog.hDC;
}

bool DrawBits(HDC printer, const RECT& target, const PixelBuffer& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width();
  info.bmiHeader.biHeight = -picture.height();  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // Zero lines is a failure as GDI_ERROR is; a count is never negative otherwise.
  return StretchDIBits(printer, target.left, target.top, target.right - target.left,
                       target.bottom - target.top, 0, 0, picture.width(), picture.height(),
                       picture.scanLine(0), &info, DIB_RGB_COLORS, SRCCOPY) > 0;
}

// A font of this many points at the printer's resolution.
HFONT PrintFont(int points, int dotsPerInch, bool bold = false) {
  return CreateFontW(-MulDiv(points, dotsPerInch, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                     FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Liberation Sans");
}

}  // namespace

PrintCalls SystemPrintCalls() {
  PrintCalls calls;
  calls.choosePrinter = AskForPrinter;
  calls.deviceCaps = [](HDC printer, int index) { return GetDeviceCaps(printer, index); };
  calls.startDoc = [](HDC printer, const std::wstring& name) {
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    return StartDocW(printer, &document);
  };
  calls.startPage = [](HDC printer) { return StartPage(printer); };
  calls.endPage = [](HDC printer) { return EndPage(printer); };
  calls.endDoc = [](HDC printer) { return EndDoc(printer); };
  calls.abortDoc = [](HDC printer) { return AbortDoc(printer); };
  calls.drawPicture = DrawBits;
  calls.drawText = [](HDC printer, const std::wstring& text, RECT& area, UINT flags) {
    return DrawTextW(printer, text.c_str(), static_cast<int>(text.size()), &area, flags);
  };
  return calls;
}

bool PrintPage(const PrintedPage& page, HDC printer, const PrintCalls& calls) {
  if (calls.startDoc(printer, ToWide(page.title)) <= 0) return false;
  if (calls.startPage(printer) <= 0) {
    calls.abortDoc(printer);
    return false;
  }
  const int dotsPerInch = calls.deviceCaps(printer, LOGPIXELSY);
  const int dotsAcross = calls.deviceCaps(printer, LOGPIXELSX);
  const int width = calls.deviceCaps(printer, HORZRES);
  const int height = calls.deviceCaps(printer, VERTRES);
  const int gap = dotsPerInch / 6;
  int y = 0;
  const auto text = [&](const std::wstring& words, HFONT font, int left, int right, UINT flags) {
    const HGDIOBJ before = SelectObject(printer, font);
    RECT area{left, y, right, height};
    calls.drawText(printer, words, area, flags | DT_CALCRECT);
    const int bottom = area.bottom;
    area.right = right;
    calls.drawText(printer, words, area, flags);
    SelectObject(printer, before);
    return bottom;
  };

  const HFONT title = PrintFont(16, dotsPerInch, true);
  y = text(ToWide(page.title), title, 0, width, DT_WORDBREAK | DT_NOPREFIX) + gap;
  DeleteObject(title);

  if (page.pictureShown && !page.picture.isEmpty()) {
    // At its laid-out size on paper: 649 x 441 pixels of 1/96 inch.
    const RECT target{
        0, y, MulDiv(kLaidOutPictureWidth, dotsAcross, static_cast<int>(kLaidOutPixelsPerInch)),
        y + MulDiv(kLaidOutPictureHeight, dotsPerInch, static_cast<int>(kLaidOutPixelsPerInch))};
    calls.drawPicture(printer, target, page.picture);
    y = target.bottom + gap;
  }

  const HFONT body = PrintFont(10, dotsPerInch);
  const HFONT heading = PrintFont(10, dotsPerInch, true);
  if (!page.description.empty()) {
    y = text(ToWide(page.description), body, 0, width, DT_WORDBREAK | DT_NOPREFIX) + gap;
  }
  if (!page.table.Empty()) {
    // Columns as wide as their widest cell, measured in the printer's font.
    std::vector<int> widths(page.table.headings.size(), 0);
    const HGDIOBJ before = SelectObject(printer, heading);
    const auto measure = [&](const std::string& cell, std::size_t column) {
      const std::wstring wide = ToWide(cell);
      SIZE size{};
      GetTextExtentPoint32W(printer, wide.c_str(), static_cast<int>(wide.size()), &size);
      widths[column] = std::max<int>(widths[column], size.cx + dotsPerInch / 4);
    };
    for (std::size_t column = 0; column < widths.size(); ++column) {
      measure(page.table.headings[column], column);
      for (const auto& row : page.table.rows) {
        if (column < row.size()) measure(row[column], column);
      }
    }
    SelectObject(printer, before);
    const int rowHeight = MulDiv(10, dotsPerInch, 72) * 3 / 2;
    const auto drawRow = [&](const std::vector<std::string>& cells, HFONT font) {
      int x = 0;
      for (std::size_t column = 0; column < cells.size() && column < widths.size(); ++column) {
        text(ToWide(cells[column]), font, x, x + widths[column], DT_SINGLELINE | DT_NOPREFIX);
        x += widths[column];
      }
      y += rowHeight;
    };
    const auto newPage = [&] {
      calls.endPage(printer);
      calls.startPage(printer);
      y = 0;
      drawRow(page.table.headings, heading);
    };
    if (y + 2 * rowHeight > height) {
      calls.endPage(printer);
      calls.startPage(printer);
      y = 0;
    }
    drawRow(page.table.headings, heading);
    for (const auto& row : page.table.rows) {
      if (y + rowHeight > height) newPage();
      drawRow(row, body);
    }
  }
  DeleteObject(body);
  DeleteObject(heading);
  calls.endPage(printer);
  return calls.endDoc(printer) > 0;
}

}  // namespace pramik
