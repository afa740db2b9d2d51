// The main window on Win32, made in this process and driven with messages: its layout at ratios 1
// and 2, its tab order, what each command does to the fields, the focus, the picture and the
// boxes, and the close request with its question.
#include "win32/unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "app/window_description.h"
#include "graph/draw.h"
#include "graph/validation.h"
#include "picture/bitmap_canvas.h"
#include "picture/svg_canvas.h"
#if PRAMIK_TEST_PNG
#include "picture/png_writer.h"
#endif
#include "files/wide_text.h"
#include "tests/win32/awkward_texts.h"
#include "tests/win32/window_driver.h"
#include "win32/described_controls.h"
#include "win32/fonts.h"
#include "win32/unit2.h"
#include "win32/window_layout.h"

namespace pramik {
namespace {

using testing::BoxAnswer;
using testing::Pump;
using testing::SeenBox;
using testing::TextOf;
using testing::WhenShown;

const PlotTexts kInitialTexts{"-2", "3", "-5", "5", "-10", "10"};

// The bitmap pramik-plot paints for the requests, in order, on the laid-out picture at a ratio:
// the drawing sequence on a bitmap canvas, apart from the window.
PixelBuffer Expected(const std::vector<PlotTexts>& requests, double ratio = 1) {
  const PixelRatio scale(ratio);
  const PixelSize size{static_cast<int>(scale.Scaled(kLaidOutPictureWidth)),
                       static_cast<int>(scale.Scaled(kLaidOutPictureHeight))};
  BitmapCanvas canvas([size] { return size; }, ratio);
  FixedPicture picture(size.width, size.height, canvas);
  for (const PlotTexts& texts : requests) Draw(Validate(texts).value(), picture);
  return canvas.Bitmap();
}

// The SVG pramik-plot writes for the requests: the drawing sequence on the vector canvas.
std::string ExpectedSvg(const std::vector<PlotTexts>& requests) {
  SvgCanvas canvas(kLaidOutPictureWidth, kLaidOutPictureHeight);
  FixedPicture picture(kLaidOutPictureWidth, kLaidOutPictureHeight, canvas);
  for (const PlotTexts& texts : requests) Draw(Validate(texts).value(), picture);
  return canvas.Document();
}

std::string FileContents(const std::wstring& path) {
  std::string contents;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return contents;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    contents.append(buffer, read);
  }
  CloseHandle(file);
  return contents;
}

// A folder of the test's own, removed with what it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"pramik-test-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TemporaryFolder() {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path_ + L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((path_ + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    BecomeAwareOfEachMonitor();
    ASSERT_EQ(LoadEmbeddedFonts(), 2);
  }

  void SetUp() override {
    form_ = std::make_unique<TForm1>(boxes_);
    about_ = std::make_unique<TForm2>(form_->window());
    form_->SetAboutWindow(about_.get());
    form_->Show();
    Pump();
  }
  void TearDown() override {
    about_.reset();
    form_.reset();
    Pump();
  }

  TForm1& Form() { return *form_; }
  HWND Control(const char* name) {
    HWND control = form_->Control(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void SetText(const char* name, const wchar_t* text) { SetWindowTextW(Control(name), text); }
  std::wstring Text(const char* name) { return TextOf(Control(name)); }
  bool ReadOnly(const char* name) {
    return (GetWindowLongW(Control(name), GWL_STYLE) & ES_READONLY) != 0;
  }
  // A click as the mouse gives it: the button takes the focus, then its command runs.
  void Click(const char* name) {
    SendMessageW(Control(name), BM_CLICK, 0, 0);
    Pump();
  }
  std::string FocusName() {
    HWND focus = GetFocus();
    for (const ControlDescription& control : MainWindow().controls) {
      if (form_->Control(control.name) == focus && focus != nullptr) {
        return std::string(control.name);
      }
    }
    return "(none)";
  }
  // The focus once a closed box has given it back: wine hands the activation back through
  // messages of its own, which arrive later on a loaded machine, so they are pumped for a while.
  std::string FocusNameOnceSettled(std::string_view expected) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FocusName() != expected && std::chrono::steady_clock::now() < end) {
      Pump();
      Sleep(10);
    }
    return FocusName();
  }
  // The DIB section the picture shows, as it stands after the window has repainted.
  void ExpectShown(const PixelBuffer& expected) {
    UpdateWindow(Form().Picture().window());
    const PixelBuffer* bitmap = Form().Picture().Bitmap();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->size(), expected.size());
    const std::uint32_t* shown = Form().Picture().ShownPixels();
    ASSERT_NE(shown, nullptr);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const std::uint32_t pixel = shown[static_cast<std::size_t>(y) * expected.width() + x];
        if ((pixel & 0xffffffu) != (expected.pixel(x, y) & 0xffffffu)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels differ from the drawing's";
  }
  // A control's rectangle in the window's client area.
  RECT PlaceOf(HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, Form().window(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }
  void ExpectLaidOut(double ratio) {
    const PixelRatio scale(ratio);
    for (const ControlDescription& control : MainWindow().controls) {
      SCOPED_TRACE(std::string(control.name));
      HWND made = Control(std::string(control.name).c_str());
      const LayoutRect expected = Scaled(control.place, scale);
      const RECT place = PlaceOf(made);
      EXPECT_EQ(place.left, expected.left);
      EXPECT_EQ(place.top, expected.top);
      EXPECT_EQ(place.right - place.left, expected.width);
      EXPECT_EQ(place.bottom - place.top, expected.height);
      if (control.kind == ControlKind::picture) continue;
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(made, WM_GETFONT, 0, 0)), sizeof font, &font);
      EXPECT_STREQ(font.lfFaceName, kStandInFace);
      EXPECT_EQ(font.lfHeight, -scale.Scaled(control.font.pixelHeight));
      EXPECT_EQ(font.lfWeight, control.font.bold ? FW_BOLD : FW_NORMAL);
    }
  }

  MessageBoxes boxes_{ProgramApplicationTitle()};
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TForm2> about_;
};

// At the resolution the system gives (the tests run at 96 and at 192 pixels per inch).
TEST_F(MainWindowTest, StartsWithItsCaptionMenuControlsAndTheFocusInA) {
  // The resolution the test is run at, when it says.
  if (const char* dpi = std::getenv("PRAMIK_TEST_DPI")) {
    EXPECT_EQ(WindowDpi(Form().window()), static_cast<unsigned>(std::atoi(dpi)));
  }
  const PixelRatio ratio = RatioForDpi(WindowDpi(Form().window()));
  EXPECT_EQ(Form().Ratio().value(), ratio.value());
  EXPECT_EQ(TextOf(Form().window()), ToWide(MainWindow().caption));
  EXPECT_TRUE(IsWindowVisible(Form().window()));
  RECT outer{};
  GetWindowRect(Form().window(), &outer);
  EXPECT_EQ(outer.left, ratio.Scaled(MainWindow().outer.left));
  EXPECT_EQ(outer.top, ratio.Scaled(MainWindow().outer.top));
  RECT client{};
  GetClientRect(Form().window(), &client);
  // Unless the screen is too small for the window (wine's null display is 1024 x 768).
  if (outer.right - outer.left < GetSystemMetrics(SM_CXMAXTRACK)) {
    EXPECT_EQ(client.right, ratio.Scaled(MainWindow().client.width));
    EXPECT_EQ(client.bottom, ratio.Scaled(MainWindow().client.height));
  }

  HMENU bar = GetMenu(Form().window());
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  wchar_t item[64] = {};
  GetMenuStringW(bar, 0, item, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(item), ToWide(MainWindow().menu.items[0].caption));
  EXPECT_EQ(GetSubMenu(bar, 0), nullptr);

  for (const ControlDescription& control : MainWindow().controls) {
    SCOPED_TRACE(std::string(control.name));
    // The picture's text is the name assistive tools read for it.
    EXPECT_EQ(Text(std::string(control.name).c_str()),
              ToWide(control.kind == ControlKind::picture ? control.accessibleName : control.text));
  }
  ExpectLaidOut(ratio.value());
  EXPECT_EQ(FocusName(), "Edit1");
  // The picture area starts empty: no bitmap until the first drawing or erase.
  EXPECT_FALSE(Form().Picture().HasBitmap());
}

// Editable fields in the window colour, locked ones in the background the system gives read-only
// fields (asked for with WM_CTLCOLORSTATIC), black text in both.
TEST_F(MainWindowTest, LockedFieldsTakeTheSystemsReadOnlyBackground) {
  Click("Button2");
  HDC device = CreateCompatibleDC(nullptr);
  const COLORREF window = RGB(255, 255, 255);
  const COLORREF readOnly = GetSysColor(COLOR_BTNFACE);
  ASSERT_NE(readOnly, window);
  for (const auto& [name, message, background] :
       {std::tuple{"Edit1", WM_CTLCOLOREDIT, window},
        std::tuple{"Edit4", WM_CTLCOLORSTATIC, readOnly},
        std::tuple{"Edit7", WM_CTLCOLORSTATIC, readOnly}}) {
    SCOPED_TRACE(name);
    SetTextColor(device, RGB(1, 2, 3));
    SetBkColor(device, RGB(1, 2, 3));
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(Form().window(), message, reinterpret_cast<WPARAM>(device),
                     reinterpret_cast<LPARAM>(Control(name))));
    LOGBRUSH painted{};
    GetObjectW(brush, sizeof painted, &painted);
    EXPECT_EQ(painted.lbColor, background);
    EXPECT_EQ(GetBkColor(device), background);
    EXPECT_EQ(GetTextColor(device), RGB(0, 0, 0));
  }
  // Unlocked by the next Kreslení: the window colour again.
  SetText("Edit1", L"1");
  SetText("Edit2", L"0");
  Click("Button1");
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(Form().window(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(device),
                   reinterpret_cast<LPARAM>(Control("Edit4"))));
  LOGBRUSH painted{};
  GetObjectW(brush, sizeof painted, &painted);
  EXPECT_EQ(painted.lbColor, window);
  DeleteDC(device);
}

// Has the window draw its owner-drawn caption into device, over width x height from its corner,
// as it does when the caption is painted; what the window answers.
LRESULT DrawCaption(HWND window, HWND caption, HDC device, int width, int height) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(caption));
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = caption;
  item.hDC = device;
  item.rcItem = {0, 0, width, height};
  return SendMessageW(window, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// Each field's caption on the field's baseline, within a pixel, and the field's text centred in
// the field, as on Linux, at 96, 120, 144 and 192 dpi: the caption's baseline read off its
// drawn first letter (a capital), the field's where the field puts its text.
TEST_F(MainWindowTest, EachCaptionStandsOnItsFieldsBaseline) {
  const auto metricsOf = [](HWND control) {
    HDC device = GetDC(control);
    HGDIOBJ previous =
        SelectObject(device, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(device, &metrics);
    SelectObject(device, previous);
    ReleaseDC(control, device);
    return metrics;
  };
  for (const unsigned dpi : {96u, 120u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    RECT outer{};
    GetWindowRect(Form().window(), &outer);
    SendMessageW(Form().window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&outer));
    for (const auto& [fieldName, captionName] :
         {std::pair{"Edit1", "Label1"}, std::pair{"Edit2", "Label2"}, std::pair{"Edit4", "Label5"},
          std::pair{"Edit5", "Label6"}, std::pair{"Edit6", "Label9"},
          std::pair{"Edit7", "Label10"}}) {
      SCOPED_TRACE(fieldName);
      HWND field = Control(fieldName);
      HWND caption = Control(captionName);
      RECT text{};
      SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
      POINT textTop{0, text.top};
      MapWindowPoints(field, Form().window(), &textTop, 1);
      const TEXTMETRICW line = metricsOf(field);
      const int fieldBaseline = static_cast<int>(textTop.y + line.tmAscent);

      const ControlDescription& described = *FindControl(MainWindow(), captionName);
      const RECT place = PlaceOf(caption);
      const int width = place.right - place.left;
      const int height = place.bottom - place.top;
      const std::vector<bool> first = [&] {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC device = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(device, bitmap);
        DrawCaption(Form().window(), caption, device, width, height);
        SelectObject(device, reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0)));
        SIZE letter{};
        const std::wstring shown = TextOf(caption);
        GetTextExtentPoint32W(device, shown.c_str(), 1, &letter);
        GdiFlush();
        std::vector<bool> rows(static_cast<std::size_t>(height), false);
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < std::min<int>(width, letter.cx); ++x) {
            if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xffffffu) ==
                (PixelValue(described.textColour) & 0xffffffu)) {
              rows[static_cast<std::size_t>(y)] = true;
            }
          }
        }
        SelectObject(device, previous);
        DeleteDC(device);
        DeleteObject(bitmap);
        return rows;
      }();
      const auto lowest = std::find(first.rbegin(), first.rend(), true);
      ASSERT_NE(lowest, first.rend()) << "no ink in the caption's first letter";
      const int captionBaseline = static_cast<int>(place.top + (first.rend() - lowest));
      const RECT box = PlaceOf(field);
      const double offMiddle = textTop.y + line.tmHeight / 2.0 - (box.top + box.bottom) / 2.0;
      std::printf("%u dpi: %s %+d px off %s's baseline, whose text is %+.1f px off its middle\n",
                  dpi, captionName, captionBaseline - fieldBaseline, fieldName, offMiddle);
      EXPECT_LE(std::abs(captionBaseline - fieldBaseline), 1)
          << "caption " << captionBaseline - fieldBaseline << " px below the field's text";
      EXPECT_LE(std::abs(offMiddle), 1) << "the field's text off its middle";
    }
  }
}

// Each caption drawn onto a bitmap wider than it: its whole text in its colours, nothing past its
// laid-out width even where the stand-in face runs wider, and a text that runs wider reaching
// that width, condensed rather than cut.
TEST_F(MainWindowTest, EveryCaptionIsDrawnWithinItsWidth) {
  constexpr std::uint32_t kUntouched = 0x123456;
  for (const ControlDescription& control : MainWindow().controls) {
    if (control.kind != ControlKind::caption) continue;
    SCOPED_TRACE(std::string(control.name));
    HWND caption = Control(std::string(control.name).c_str());
    const LayoutRect place = Scaled(control.place, Form().Ratio());
    const int width = place.width;
    const int height = place.height;
    const int bitmapWidth = width + 64;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, bitmapWidth, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + static_cast<std::size_t>(bitmapWidth) * height, kUntouched);
    HDC device = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(device, bitmap);
    EXPECT_EQ(DrawCaption(Form().window(), caption, device, width, height), TRUE);
    GdiFlush();
    const Color background = control.background.value_or(MainWindow().background);
    const std::uint32_t backgroundPixel = PixelValue(background) & 0xffffffu;
    const std::uint32_t textPixel = PixelValue(control.textColour) & 0xffffffu;
    int rightmostText = -1;
    int textPixels = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < bitmapWidth; ++x) {
        const std::uint32_t pixel =
            pixels[static_cast<std::size_t>(y) * bitmapWidth + x] & 0xffffffu;
        if (x >= width) {
          EXPECT_EQ(pixel, kUntouched) << "drawn past the width at " << x << ", " << y;
          continue;
        }
        EXPECT_TRUE(pixel == backgroundPixel || pixel == textPixel) << x << ", " << y;
        if (pixel == textPixel) {
          ++textPixels;
          rightmostText = std::max(rightmostText, x);
        }
      }
    }
    EXPECT_GT(textPixels, 0);
    SIZE extent{};
    SelectObject(device, reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0)));
    const std::wstring text = TextOf(caption);
    GetTextExtentPoint32W(device, text.c_str(), static_cast<int>(text.size()), &extent);
    if (extent.cx > width) {
      // Narrowed, not cut: it reaches its width with all of its letters' ink.
      EXPECT_GE(rightmostText, width - 4);
      std::fill(pixels, pixels + static_cast<std::size_t>(bitmapWidth) * height, kUntouched);
      SetTextColor(device,
                   RGB(control.textColour.red, control.textColour.green, control.textColour.blue));
      SetBkMode(device, TRANSPARENT);
      TextOutW(device, 0, 0, text.c_str(), static_cast<int>(text.size()));
      GdiFlush();
      const auto natural =
          std::count_if(pixels, pixels + static_cast<std::size_t>(bitmapWidth) * height,
                        [&](std::uint32_t pixel) { return (pixel & 0xffffffu) == textPixel; });
      // Set closer, it keeps its ink, less what touching letters share.
      EXPECT_GE(textPixels * 100, natural * 80) << "of " << natural << " pixels of ink";
    }
    SelectObject(device, previous);
    DeleteDC(device);
    DeleteObject(bitmap);
  }
}

// The columns of a caption drawn by the window that hold ink, over its laid-out width.
std::vector<bool> InkColumns(HWND window, HWND caption, int width, int height, Color ink) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<bool> columns(static_cast<std::size_t>(width), false);
  if (bitmap == nullptr) return columns;
  HDC device = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(device, bitmap);
  DrawCaption(window, caption, device, width, height);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xffffffu) ==
          (PixelValue(ink) & 0xffffffu)) {
        columns[static_cast<std::size_t>(x)] = true;
      }
    }
  }
  SelectObject(device, previous);
  DeleteDC(device);
  DeleteObject(bitmap);
  return columns;
}

// The widest blank runs between ink, as many as the text has word spaces, left to right.
std::vector<int> WordGaps(const std::vector<bool>& columns, std::size_t words) {
  std::vector<std::pair<int, int>> runs;  // (width, start)
  const auto first = std::find(columns.begin(), columns.end(), true);
  int start = -1;
  for (auto at = first; at != columns.end(); ++at) {
    const int x = static_cast<int>(at - columns.begin());
    if (!*at && start < 0) start = x;
    if (*at && start >= 0) {
      runs.emplace_back(x - start, start);
      start = -1;
    }
  }
  std::stable_sort(runs.begin(), runs.end(), [](auto one, auto other) { return one > other; });
  runs.resize(std::min(runs.size(), words));
  std::sort(runs.begin(), runs.end(),
            [](auto one, auto other) { return one.second < other.second; });
  std::vector<int> gaps;
  for (const auto& run : runs) gaps.push_back(run.first);
  return gaps;
}

// The long caption, wider in the stand-in face than laid out, is condensed as the Linux window
// condenses it: every gap between words narrows by no more than the ratio of the text's width.
// The Linux window's gap is the caption's face's own gap times that ratio, to the pixel; each
// word gap here is at least that less a pixel. Taking the whole loss from the letters' design
// advances instead squeezes the gaps to a pixel or two.
TEST_F(MainWindowTest, ALongCaptionIsCondensedKeepingItsWordGaps) {
  const ControlDescription& described = *FindControl(MainWindow(), "Label7");
  const std::wstring text = ToWide(described.text);
  const auto words = static_cast<std::size_t>(std::count(text.begin(), text.end(), L' '));
  for (const unsigned dpi : {96u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    RECT outer{};
    GetWindowRect(Form().window(), &outer);
    SendMessageW(Form().window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&outer));
    HWND caption = Control("Label7");
    const LayoutRect place = Scaled(described.place, RatioForDpi(dpi));
    const std::vector<bool> condensed =
        InkColumns(Form().window(), caption, place.width, place.height, described.textColour);

    // The same text in the caption's face at its natural width.
    HDC device = CreateCompatibleDC(nullptr);
    SelectObject(device, reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0)));
    SIZE natural{};
    GetTextExtentPoint32W(device, text.c_str(), static_cast<int>(text.size()), &natural);
    const int naturalWidth = natural.cx + 8;
    BITMAPINFO info{};
    info.bmiHeader = {
        sizeof info.bmiHeader, naturalWidth, -place.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + static_cast<std::size_t>(naturalWidth) * place.height, 0xffffffu);
    HGDIOBJ previous = SelectObject(device, bitmap);
    SetTextColor(device, RGB(0, 0, 0));
    SetBkMode(device, TRANSPARENT);
    TextOutW(device, 0, 0, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    std::vector<bool> set(static_cast<std::size_t>(naturalWidth), false);
    for (int y = 0; y < place.height; ++y) {
      for (int x = 0; x < naturalWidth; ++x) {
        if ((pixels[static_cast<std::size_t>(y) * naturalWidth + x] & 0xffffffu) == 0) {
          set[static_cast<std::size_t>(x)] = true;
        }
      }
    }
    SelectObject(device, previous);
    DeleteObject(bitmap);
    DeleteDC(device);

    ASSERT_GT(natural.cx, place.width) << "the caption needs no condensing";
    const double ratio = static_cast<double>(place.width) / natural.cx;
    const std::vector<int> naturalGaps = WordGaps(set, words);
    const std::vector<int> condensedGaps = WordGaps(condensed, words);
    ASSERT_EQ(naturalGaps.size(), words);
    ASSERT_EQ(condensedGaps.size(), words);
    for (std::size_t i = 0; i < words; ++i) {
      EXPECT_GE(condensedGaps[i], std::lround(naturalGaps[i] * ratio) - 1)
          << "word gap " << i << " of " << naturalGaps[i] << " at ratio " << ratio;
    }
    // Every letter is there: the ink reaches the caption's width.
    const auto last = std::find(condensed.rbegin(), condensed.rend(), true);
    EXPECT_GE(condensed.rend() - last, place.width - 4);
  }
}

// A bitmap of width x height in a memory device, its pixels at hand.
struct InkBitmap {
  InkBitmap(int width, int height) : width(width), height(height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    device = CreateCompatibleDC(nullptr);
    previous = SelectObject(device, bitmap);
    std::fill(Pixels(), Pixels() + static_cast<std::size_t>(width) * height, 0xffffffu);
  }
  ~InkBitmap() {
    SelectObject(device, previous);
    DeleteDC(device);
    DeleteObject(bitmap);
  }
  InkBitmap(const InkBitmap&) = delete;
  InkBitmap& operator=(const InkBitmap&) = delete;
  std::uint32_t* Pixels() { return static_cast<std::uint32_t*>(bits); }
  bool Ink(int x, int y, std::uint32_t ink) {
    return x >= 0 && x < width && y >= 0 && y < height &&
           (Pixels()[static_cast<std::size_t>(y) * width + x] & 0xffffffu) == ink;
  }
  int width;
  int height;
  void* bits = nullptr;
  HBITMAP bitmap = nullptr;
  HDC device = nullptr;
  HGDIOBJ previous = nullptr;
};

// The long caption, condensed to its width, keeps every letter's shape: each letter's glyph, as
// the caption's face draws it alone, stands whole in the caption, one after the other; the same
// two letters stand the same distance apart wherever they meet; and each word gap is at least
// the face's blank scaled as the text is, less a pixel. A face narrowed as a whole is hinted out
// of its shapes ("vzhledem" read "vzNedem").
TEST_F(MainWindowTest, ALongCaptionKeepsItsLettersShapesAndEvenGaps) {
  const ControlDescription& described = *FindControl(MainWindow(), "Label7");
  const std::wstring text = ToWide(described.text);
  const std::uint32_t ink = PixelValue(described.textColour) & 0xffffffu;
  for (const unsigned dpi : {96u, 120u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    RECT outer{};
    GetWindowRect(Form().window(), &outer);
    SendMessageW(Form().window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&outer));
    HWND caption = Control("Label7");
    const LayoutRect place = Scaled(described.place, RatioForDpi(dpi));
    InkBitmap drawn(place.width, place.height);
    ASSERT_EQ(DrawCaption(Form().window(), caption, drawn.device, place.width, place.height), TRUE);
    GdiFlush();
    const auto font = reinterpret_cast<HFONT>(SendMessageW(caption, WM_GETFONT, 0, 0));

    // Each letter found where its glyph's ink lies whole, after the one before.
    std::vector<int> at(text.size(), -1);
    int from = -8;
    int reach = 8;
    int missing = 0;
    std::string outOfShape;
    for (std::size_t i = 0; i < text.size(); ++i) {
      SIZE size{};
      SelectObject(drawn.device, font);
      GetTextExtentPoint32W(drawn.device, &text[i], 1, &size);
      reach += 2 * static_cast<int>(size.cx) + 2;
      if (text[i] == L' ') continue;
      // The glyph alone, drawn 8 pixels in, for a left bearing below 0.
      InkBitmap alone(static_cast<int>(size.cx) + 16, place.height);
      SelectObject(alone.device, font);
      SetTextColor(alone.device, RGB(described.textColour.red, described.textColour.green,
                                     described.textColour.blue));
      SetBkMode(alone.device, TRANSPARENT);
      TextOutW(alone.device, 8, 0, &text[i], 1);
      GdiFlush();
      std::vector<POINT> glyph;
      for (int y = 0; y < alone.height; ++y) {
        for (int x = 0; x < alone.width; ++x) {
          if (alone.Ink(x, y, ink)) glyph.push_back({x - 8, y});
        }
      }
      for (int x = from; x <= reach && !glyph.empty(); ++x) {
        if (std::all_of(glyph.begin(), glyph.end(),
                        [&](POINT p) { return drawn.Ink(x + p.x, p.y, ink); })) {
          at[i] = x;
          break;
        }
      }
      if (glyph.empty()) continue;
      if (at[i] < 0) {
        ++missing;
        outOfShape += " " + std::to_string(i);
        continue;
      }
      from = at[i] + 1;
      reach = from + 2 * static_cast<int>(size.cx) + 2;
    }
    // The distance between the two letters of each pair, wherever both were found.
    std::map<std::wstring, std::set<int>> apart;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (at[i - 1] >= 0 && at[i] >= 0 && text[i - 1] != L' ' && text[i] != L' ') {
        apart[text.substr(i - 1, 2)].insert(at[i] - at[i - 1]);
      }
    }
    const auto uneven = std::count_if(apart.begin(), apart.end(),
                                      [](const auto& pair) { return pair.second.size() > 1; });
    std::vector<bool> columns(static_cast<std::size_t>(place.width), false);
    for (int x = 0; x < place.width; ++x) {
      for (int y = 0; y < place.height; ++y) {
        if (drawn.Ink(x, y, ink)) columns[static_cast<std::size_t>(x)] = true;
      }
    }
    const auto words = static_cast<std::size_t>(std::count(text.begin(), text.end(), L' '));
    const std::vector<int> gaps = WordGaps(columns, words);
    const int narrowest = gaps.empty() ? 0 : *std::min_element(gaps.begin(), gaps.end());
    // The blank, scaled as the whole text is.
    SIZE natural{};
    SIZE blank{};
    SelectObject(drawn.device, font);
    GetTextExtentPoint32W(drawn.device, text.c_str(), static_cast<int>(text.size()), &natural);
    GetTextExtentPoint32W(drawn.device, L" ", 1, &blank);
    const double scaled = static_cast<double>(blank.cx) * place.width / natural.cx;
    std::printf(
        "%u dpi: %d of %zu letters out of shape, %td of %zu pairs uneven, narrowest word "
        "gap %d px (the blank scaled %.1f px)\n",
        dpi, missing, text.size() - words, uneven, apart.size(), narrowest, scaled);
    EXPECT_EQ(missing, 0) << "letters at" << outOfShape;
    EXPECT_EQ(uneven, 0);
    EXPECT_GE(narrowest, static_cast<int>(std::floor(scaled)) - 1);
  }
}

TEST_F(MainWindowTest, TabFollowsTheDescribedOrder) {
  std::vector<const ControlDescription*> inOrder;
  for (const ControlDescription& control : MainWindow().controls) {
    if (control.tabOrder) inOrder.push_back(&control);
  }
  std::sort(inOrder.begin(), inOrder.end(),
            [](const auto* one, const auto* other) { return *one->tabOrder < *other->tabOrder; });
  HWND at = Control("Edit1");
  for (std::size_t i = 1; i <= inOrder.size(); ++i) {
    const ControlDescription& next = *inOrder[i % inOrder.size()];
    at = GetNextDlgTabItem(Form().window(), at, FALSE);
    EXPECT_EQ(at, Control(std::string(next.name).c_str())) << "step " << i;
  }
  // The Tab key itself, as the message loop hands it to the dialog keys: from b to "Kreslení",
  // from "Konec" to Xmin.
  for (const auto& [from, to] : {std::pair{"Edit2", "Button1"}, std::pair{"Button3", "Edit4"}}) {
    SetFocus(Control(from));
    PostMessageW(Control(from), WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(Control(from), WM_KEYUP, VK_TAB, 0);
    Pump();
    EXPECT_EQ(FocusName(), to) << "Tab from " << from;
  }
}

TEST_F(MainWindowTest, KresleniDrawsWhatTheDrawingPaints) {
  Click("Button1");
  ASSERT_TRUE(Form().Picture().HasBitmap());
  EXPECT_TRUE(Form().Picture().IsVisible());
  ExpectShown(Expected({kInitialTexts}, Form().Ratio().value()));
}

TEST_F(MainWindowTest, AWrongEntryIsReportedInTheInformationBoxWithTheFocusOnIt) {
  SetText("Edit2", L"x");
  BoxAnswer answer(L"OK");
  Click("Button1");
  const SeenBox& box = answer.Seen();
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.title, ProgramApplicationTitle());
  EXPECT_EQ(box.text, L"Chybn\u011b zadan\u00fd \u00fadaj b");
  EXPECT_EQ(box.icon, nullptr);
  EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});
  EXPECT_EQ(FocusNameOnceSettled("Edit2"), "Edit2");
  EXPECT_FALSE(Form().Picture().HasBitmap());
}

TEST_F(MainWindowTest, AnOverflowShowsTheFaultBoxWithTheStopIcon) {
  SetText("Edit2", L"1E5000");
  BoxAnswer answer(L"OK");
  Click("Button1");
  const SeenBox& box = answer.Seen();
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.title, ProgramApplicationTitle());
  EXPECT_EQ(box.text, L"Floating point overflow.");
  EXPECT_EQ(box.icon, LoadIconW(nullptr, MAKEINTRESOURCEW(32513)));  // IDI_HAND, the stop sign
  EXPECT_EQ(box.buttons, std::vector<std::wstring>{L"OK"});
  // The program goes on: the window is there, its texts kept.
  EXPECT_TRUE(IsWindow(Form().window()));
  EXPECT_EQ(Text("Edit2"), L"1E5000");
}

// The awkward texts of the table the Qt window, the page and pramik-plot run: each typed whole
// into a and b, then Kreslení pressed. A text with a NUL cannot be typed here: an edit control's
// text ends at its first NUL, whether set, pasted or typed.
TEST_F(MainWindowTest, AwkwardTextsGiveTheSharedOutcome) {
  const std::vector<testing::AwkwardText> table = testing::AwkwardTexts();
  ASSERT_FALSE(table.empty());
  for (const testing::AwkwardText& row : table) {
    SCOPED_TRACE(row.name);
    if (row.a.find(L'\0') != std::wstring::npos || row.b.find(L'\0') != std::wstring::npos)
      continue;
    SetText("Edit1", row.a.c_str());
    SetText("Edit2", row.b.c_str());
    ASSERT_EQ(Text("Edit1"), row.a) << "the field holds the text whole";
    ASSERT_EQ(Text("Edit2"), row.b) << "the field holds the text whole";
    if (row.outcome == "drawn") {
      Click("Button1");
      EXPECT_TRUE(Form().Picture().HasBitmap());
      continue;
    }
    SeenBox box;
    {
      BoxAnswer answer(L"OK");
      Click("Button1");
      box = answer.Seen();
    }
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.text, row.message);
    // The fault box carries the stop sign, the information box no icon.
    EXPECT_EQ(box.icon,
              row.outcome == "fault" ? LoadIconW(nullptr, MAKEINTRESOURCEW(32513)) : nullptr);
    // A wrong text stays as typed, with the focus in its field.
    EXPECT_EQ(Text("Edit1"), row.a);
    EXPECT_EQ(Text("Edit2"), row.b);
    if (row.outcome == "invalid") {
      const std::string field = row.message.ends_with(L" a") ? "Edit1" : "Edit2";
      EXPECT_EQ(FocusNameOnceSettled(field), field);
    }
  }
}

TEST_F(MainWindowTest, NoveZadaniLocksTheLimitsAndTheNextLineJoinsTheFirst) {
  Click("Button1");
  Click("Button2");
  EXPECT_EQ(Text("Edit1"), L"");
  EXPECT_EQ(Text("Edit2"), L"");
  for (const char* limit : {"Edit4", "Edit5", "Edit6", "Edit7"}) {
    EXPECT_TRUE(ReadOnly(limit)) << limit;
  }
  EXPECT_FALSE(ReadOnly("Edit1"));
  EXPECT_EQ(FocusName(), "Edit1");

  SetText("Edit1", L"1");
  SetText("Edit2", L"0");
  Click("Button1");
  for (const char* limit : {"Edit4", "Edit5", "Edit6", "Edit7"}) {
    EXPECT_FALSE(ReadOnly(limit)) << limit;
  }
  PlotTexts second = kInitialTexts;
  second.a = "1";
  second.b = "0";
  ExpectShown(Expected({kInitialTexts, second}));
}

TEST_F(MainWindowTest, MazaniWhitensHidesAndClearsEverything) {
  Click("Button1");
  Click("Button2");
  Click("Button4");
  EXPECT_FALSE(Form().Picture().IsVisible());
  for (const char* field : {"Edit1", "Edit2", "Edit4", "Edit5", "Edit6", "Edit7"}) {
    EXPECT_EQ(Text(field), L"") << field;
  }
  // Editability stays as it was: the limits still locked until the next drawing.
  EXPECT_TRUE(ReadOnly("Edit4"));
  EXPECT_EQ(FocusName(), "Edit1");
  POINT inPicture{300, 200};
  ClientToScreen(Form().Picture().window(), &inPicture);
  EXPECT_FALSE(Form().OffersPictureMenuAt(inPicture));
  // The next drawing comes on a white picture.
  PlotTexts texts = kInitialTexts;
  texts.a = "1";
  texts.b = "0";
  SetText("Edit1", L"1");
  SetText("Edit2", L"0");
  SetText("Edit4", L"-5");
  SetText("Edit5", L"5");
  SetText("Edit6", L"-10");
  SetText("Edit7", L"10");
  Click("Button1");
  EXPECT_TRUE(Form().Picture().IsVisible());
  ExpectShown(Expected({texts}));
}

TEST_F(MainWindowTest, TheDrawnPictureOffersItsMenuAndCopiesItsBitmap) {
  POINT inPicture{300, 200};
  ClientToScreen(Form().Picture().window(), &inPicture);
  EXPECT_FALSE(Form().OffersPictureMenuAt(inPicture));
  Click("Button1");
  EXPECT_TRUE(Form().OffersPictureMenuAt(inPicture));
  POINT beside{5, 5};
  ClientToScreen(Form().window(), &beside);
  EXPECT_FALSE(Form().OffersPictureMenuAt(beside));
  ASSERT_EQ(GetMenuItemCount(Form().PictureMenu()), static_cast<int>(PictureMenu().items.size()));
  for (int item = 0; item < GetMenuItemCount(Form().PictureMenu()); ++item) {
    wchar_t caption[64] = {};
    GetMenuStringW(Form().PictureMenu(), static_cast<UINT>(item), caption, 64, MF_BYPOSITION);
    // Up to the key the menu shows beside it.
    EXPECT_EQ(std::wstring(caption).substr(0, std::wstring(caption).find(L'\t')),
              ToWide(PictureMenu().items[static_cast<std::size_t>(item)].caption));
  }

  Form().Kopirovatobrazek1Click();
  ASSERT_TRUE(OpenClipboard(Form().window()));
  HANDLE data = GetClipboardData(CF_DIB);
  ASSERT_NE(data, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(data));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biWidth, kLaidOutPictureWidth);
  EXPECT_EQ(header->biHeight, kLaidOutPictureHeight);
  // Bottom row first: the last row of the bitmap is the first of the DIB.
  const PixelBuffer expected = Expected({kInitialTexts});
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(header + 1);
  int differing = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const std::uint32_t pixel =
          pixels[static_cast<std::size_t>(expected.height() - 1 - y) * expected.width() + x];
      if ((pixel & 0xffffffu) != (expected.pixel(x, y) & 0xffffffu)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  GlobalUnlock(data);
#if PRAMIK_TEST_PNG
  // And the PNG pramik-plot writes, for the programs that read it.
  HANDLE png = GetClipboardData(RegisterClipboardFormatW(L"PNG"));
  ASSERT_NE(png, nullptr);
  const PngEncoding encoded = EncodePng(expected);
  ASSERT_TRUE(encoded);
  const auto* bytes = static_cast<const char*>(GlobalLock(png));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(bytes, bytes + encoded->size()),
            std::string(encoded->begin(), encoded->end()));
  GlobalUnlock(png);
#endif
  CloseClipboard();
}

// The right click as the system reports it to the window under the picture (which takes no mouse
// input): the picture's menu opens there, and its first item copies the picture.
TEST_F(MainWindowTest, ARightClickOnTheDrawnPictureOpensItsMenu) {
  Click("Button1");
  OpenClipboard(Form().window());
  EmptyClipboard();
  CloseClipboard();
  POINT inPicture{300, 200};
  ClientToScreen(Form().Picture().window(), &inPicture);
  int items = 0;
  {
    testing::WhenShown menu(L"#32768", [&](HWND window) {
      items = GetMenuItemCount(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)));
      PostMessageW(window, WM_KEYDOWN, VK_DOWN, 0);
      PostMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
    });
    SendMessageW(Form().window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Form().window()),
                 MAKELPARAM(inPicture.x, inPicture.y));
    Pump();
  }
  EXPECT_EQ(items, static_cast<int>(PictureMenu().items.size()));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

// The About window at the resolution the system gives: every control scaled by the same rule.
TEST_F(MainWindowTest, TheAboutWindowStartsLaidOutAtItsResolution) {
  const PixelRatio ratio = RatioForDpi(WindowDpi(about_->window()));
  for (const ControlDescription& control : AboutWindow().controls) {
    SCOPED_TRACE(std::string(control.name));
    HWND made = about_->Control(control.name);
    ASSERT_NE(made, nullptr);
    RECT place{};
    GetWindowRect(made, &place);
    MapWindowPoints(nullptr, about_->window(), reinterpret_cast<POINT*>(&place), 2);
    const LayoutRect expected = Scaled(control.place, ratio);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right - place.left, expected.width);
    EXPECT_EQ(place.bottom - place.top, expected.height);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(made, WM_GETFONT, 0, 0)), sizeof font, &font);
    // The text box's face may be a pixel smaller, to fit its lines to the box.
    const int height = -ratio.Scaled(control.font.pixelHeight);
    if (control.kind == ControlKind::textBox) {
      EXPECT_GE(font.lfHeight, height);
      EXPECT_LE(font.lfHeight, height + 1);
    } else {
      EXPECT_EQ(font.lfHeight, height);
    }
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
  }
}

// About's 15 lines each on a line of the box, all within its height (the box has no scroll
// bars), at the resolution the window opens at and after moving to 144 and 192 pixels per inch.
TEST_F(MainWindowTest, TheAboutTextIsLaidOutToFitItsBox) {
  HWND memo = about_->Control("Memo1");
  for (const unsigned dpi : {WindowDpi(about_->window()), 144u, 192u}) {
    SCOPED_TRACE(dpi);
    RECT outer{};
    GetWindowRect(about_->window(), &outer);
    SendMessageW(about_->window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&outer));
    EXPECT_EQ(SendMessageW(memo, EM_GETLINECOUNT, 0, 0), 15);
    RECT area{};
    SendMessageW(memo, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    HDC device = GetDC(memo);
    HGDIOBJ previous =
        SelectObject(device, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(device, &metrics);
    SelectObject(device, previous);
    ReleaseDC(memo, device);
    EXPECT_LE(15 * metrics.tmHeight, area.bottom - area.top);
  }
}

TEST_F(MainWindowTest, UlozitObrazekWritesWhatPramikPlotWrites) {
  if (!PRAMIK_TEST_FILE_WRITER) GTEST_SKIP() << "built without the file writer";
  Click("Button1");
  TemporaryFolder folder;
  std::wstring path = folder.path() + L"graf řešení.svg";
  Form().SetSavePathChooser([&] { return path; });
  Form().Ulozitobrazek1Click();
  EXPECT_EQ(FileContents(path), ExpectedSvg({kInitialTexts}));
#if PRAMIK_TEST_PNG
  path = folder.path() + L"graf.png";
  Form().Ulozitobrazek1Click();
  const PngEncoding png = EncodePng(Expected({kInitialTexts}));
  ASSERT_TRUE(png);
  EXPECT_EQ(FileContents(path), std::string(png->begin(), png->end()));
#endif

  // A folder that is not there: the information box says where and why, and nothing is written.
  path = folder.path() + L"chybí\\graf.svg";
  BoxAnswer answer(L"OK");
  Form().Ulozitobrazek1Click();
  const SeenBox& box = answer.Seen();
  ASSERT_TRUE(box.seen);
  EXPECT_EQ(box.title, ProgramApplicationTitle());
  EXPECT_EQ(box.text.rfind(ToWide(SaveFailureText(ToUtf8(path), "")), 0), 0u) << ToUtf8(box.text);
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The save dialog itself, from the common dialogs' library the window loads only now: it asks
// with the described title, and cancelling it writes nothing and shows no box.
TEST_F(MainWindowTest, UlozitObrazekAsksWhereAndCancellingSavesNothing) {
  if (!PRAMIK_TEST_FILE_WRITER) GTEST_SKIP() << "built without the file writer";
  Click("Button1");
  std::wstring title;
  WhenShown dialog(L"#32770", [&](HWND shown) {
    title = TextOf(shown);
    PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
  });
  Form().Ulozitobrazek1Click();
  dialog.Wait();
  EXPECT_EQ(title, ToWide(SavePictureDialog().title));
}

// "Tisk…" and Ctrl+P through the print calls, a printer of 300 dots per inch standing in: the
// title, the picture drawn afresh at 300 / 96 = 3.125 (pramik-plot --scale=3.125's bitmap) at
// its laid-out size on paper, the description and the table, on one page of one document.
// Cancelling the dialog prints nothing.
TEST_F(MainWindowTest, TiskPrintsThePageAtThePrintersResolution) {
  Click("Button1");
  Click("Button2");
  SetText("Edit1", L"1");
  SetText("Edit2", L"0");
  Click("Button1");
  PlotTexts second = kInitialTexts;
  second.a = "1";
  second.b = "0";

  std::vector<std::string> calls;
  std::vector<std::wstring> texts;
  PixelBuffer picture;
  RECT pictureRect{};
  bool cancel = false;
  PrintCalls stand = SystemPrintCalls();
  stand.choosePrinter = [&](HWND owner) -> HDC {
    calls.push_back(owner == Form().window() ? "dialog" : "dialog of another window");
    return cancel ? nullptr : CreateCompatibleDC(nullptr);
  };
  stand.deviceCaps = [](HDC, int index) {
    if (index == LOGPIXELSX || index == LOGPIXELSY) return 300;
    return index == HORZRES ? 2400 : index == VERTRES ? 3300 : 0;  // 8 x 11 inches
  };
  stand.startDoc = [&](HDC, const std::wstring& name) {
    calls.push_back("start " + ToUtf8(name));
    return 1;
  };
  stand.startPage = [&](HDC) {
    calls.push_back("page");
    return 1;
  };
  stand.endPage = [&](HDC) {
    calls.push_back("end page");
    return 1;
  };
  stand.endDoc = [&](HDC) {
    calls.push_back("end");
    return 1;
  };
  stand.drawPicture = [&](HDC, const RECT& target, const PixelBuffer& bits) {
    calls.push_back("picture");
    picture = bits;
    pictureRect = target;
    return true;
  };
  const auto systemText = SystemPrintCalls().drawText;
  stand.drawText = [&](HDC printer, const std::wstring& text, RECT& area, UINT flags) {
    if ((flags & DT_CALCRECT) == 0) texts.push_back(text);
    return systemText(printer, text, area, flags);
  };
  Form().SetPrintCalls(stand);

  SendMessageW(Form().window(), WM_COMMAND, MAKEWPARAM(2003, 0), 0);  // the menu's fourth item
  EXPECT_EQ(calls, (std::vector<std::string>{"dialog", "start Graf lineární funkce y=ax+b", "page",
                                             "picture", "end page", "end"}));
  ASSERT_EQ(picture.size(), (PixelSize{2028, 1378}));
  const PixelBuffer expected = Expected({kInitialTexts, second}, 3.125);
  int differing = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (picture.pixel(x, y) != expected.pixel(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "the printed picture differs from the drawing's at 3.125";
  // 649 x 441 pixels of 1/96 inch at 300 dots per inch.
  EXPECT_EQ(pictureRect.right - pictureRect.left, 2028);
  EXPECT_EQ(pictureRect.bottom - pictureRect.top, 1378);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], L"Graf lineární funkce y=ax+b");
  EXPECT_EQ(texts[1], ToWide(Form().Document().Description()));
  const ValueTable table = Form().Document().Table();
  EXPECT_EQ(std::vector<std::wstring>(texts.begin() + 2, texts.begin() + 5),
            (std::vector<std::wstring>{L"x", L"y = -2x + 3", L"y = x"}));
  EXPECT_EQ(std::vector<std::wstring>(texts.begin() + 5, texts.begin() + 8),
            (std::vector<std::wstring>{L"-5", L"13.00", L"-5.00"}));
  EXPECT_EQ(texts.size(), 2 + 3 * (1 + table.rows.size()));

  // Ctrl+P from a field, the dialog cancelled: nothing is printed.
  calls.clear();
  cancel = true;
  SetFocus(Control("Edit4"));
  MSG key{Control("Edit4"), WM_KEYDOWN, 'P', 0, 0, {}};
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  EXPECT_TRUE(HandleDialogKeys(key));
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
  EXPECT_EQ(calls, (std::vector<std::string>{"dialog"}));
}

TEST_F(MainWindowTest, AtTwiceTheResolutionEverythingIsLaidOutAndDrawnAgain) {
  Click("Button1");
  RECT outer{};
  GetWindowRect(Form().window(), &outer);
  RECT suggested{outer.left, outer.top, outer.left + 2 * (outer.right - outer.left),
                 outer.top + 2 * (outer.bottom - outer.top)};
  SendMessageW(Form().window(), WM_DPICHANGED, MAKEWPARAM(192, 192),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(Form().Ratio().value(), 2.0);
  ExpectLaidOut(2);
  ExpectShown(Expected({kInitialTexts}, 2));

  // Drawing goes on at the new ratio, on the same record.
  Click("Button2");
  SetText("Edit1", L"1");
  SetText("Edit2", L"0");
  Click("Button1");
  PlotTexts second = kInitialTexts;
  second.a = "1";
  second.b = "0";
  ExpectShown(Expected({kInitialTexts, second}, 2));
}

TEST_F(MainWindowTest, OProgramuShowsTheAboutWindowModallyAndItKeepsItsText) {
  std::wstring seenText;
  bool ownerEnabled = true;
  HWND firstFocus = nullptr;
  HWND focusAfterTab = nullptr;
  const DWORD threadId = GetCurrentThreadId();
  const auto focusOf = [threadId] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(threadId, &info);
    return info.hwndFocus;
  };
  {
    testing::WhenShown about(ToWide(AboutWindow().name), [&](HWND window) {
      ownerEnabled = IsWindowEnabled(Form().window()) != FALSE;
      // The focus moves in as the window comes up.
      testing::WaitForWindow([&] { return IsChild(window, focusOf()) ? window : nullptr; },
                             std::chrono::seconds(5));
      firstFocus = focusOf();
      // Tab leaves the text box for "Konec" rather than typing a tab.
      PostMessageW(about_->Control("Memo1"), WM_KEYDOWN, VK_TAB, 0);
      PostMessageW(about_->Control("Memo1"), WM_KEYUP, VK_TAB, 0);
      testing::WaitForWindow(
          [&] { return focusOf() == about_->Control("Button1") ? window : nullptr; },
          std::chrono::seconds(5));
      focusAfterTab = focusOf();
      seenText = TextOf(about_->Control("Memo1"));
      SendMessageW(about_->Control("Memo1"), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(L"Napsaný text"));
      PostMessageW(about_->Control("Button1"), BM_CLICK, 0, 0);
      (void)window;
    });
    // The menu item, as the menu bar sends it.
    SendMessageW(Form().window(), WM_COMMAND,
                 MAKEWPARAM(GetMenuItemID(GetMenu(Form().window()), 0), 0), 0);
  }
  EXPECT_FALSE(ownerEnabled);
  EXPECT_EQ(firstFocus, about_->Control("Memo1"));
  EXPECT_EQ(focusAfterTab, about_->Control("Button1"));
  std::string lines;
  for (std::size_t i = 0; i < AboutLines().size(); ++i) {
    if (i > 0) lines += "\r\n";
    lines += AboutLines()[i];
  }
  EXPECT_EQ(seenText, ToWide(lines));
  EXPECT_TRUE(IsWindowEnabled(Form().window()));
  EXPECT_FALSE(IsWindowVisible(about_->window()));

  // Shown again, it has what was typed.
  {
    testing::WhenShown about(ToWide(AboutWindow().name), [&](HWND) {
      seenText = TextOf(about_->Control("Memo1"));
      PostMessageW(about_->window(), WM_CLOSE, 0, 0);
    });
    Form().Oprogramu1Click();
  }
  EXPECT_EQ(seenText, L"Napsaný text");
  EXPECT_TRUE(IsWindowEnabled(Form().window()));
}

// About is the active window from the moment it opens; Tab from its text box brings the focus
// to Konec, which Enter then presses as it presses any focused button; and the focus comes back
// to where it was in the main window.
TEST_F(MainWindowTest, AboutOpensActiveAndEnterPressesItsFocusedKonec) {
  SetFocus(Control("Edit2"));
  const DWORD threadId = GetCurrentThreadId();
  const auto guiThread = [threadId] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(threadId, &info);
    return info;
  };
  HWND foreground = nullptr;
  HWND active = nullptr;
  HWND focusBeforeEnter = nullptr;
  bool closedByEnter = false;
  {
    testing::WhenShown about(ToWide(AboutWindow().name), [&](HWND window) {
      testing::WaitForWindow(
          [&] { return IsChild(window, guiThread().hwndFocus) ? window : nullptr; },
          std::chrono::seconds(5));
      foreground = GetForegroundWindow();
      active = guiThread().hwndActive;
      HWND memo = about_->Control("Memo1");
      HWND konec = about_->Control("Button1");
      PostMessageW(memo, WM_KEYDOWN, VK_TAB, 0);
      PostMessageW(memo, WM_KEYUP, VK_TAB, 0);
      testing::WaitForWindow([&] { return guiThread().hwndFocus == konec ? konec : nullptr; },
                             std::chrono::seconds(5));
      focusBeforeEnter = guiThread().hwndFocus;
      PostMessageW(konec, WM_KEYDOWN, VK_RETURN, 0);
      PostMessageW(konec, WM_KEYUP, VK_RETURN, 0);
      closedByEnter =
          testing::WaitForWindow([&] { return IsWindowVisible(window) ? nullptr : window; },
                                 std::chrono::seconds(5)) != nullptr;
      // Closed all the same, so that the test goes on.
      if (!closedByEnter) PostMessageW(window, WM_CLOSE, 0, 0);
    });
    SendMessageW(Form().window(), WM_COMMAND,
                 MAKEWPARAM(GetMenuItemID(GetMenu(Form().window()), 0), 0), 0);
  }
  EXPECT_EQ(foreground, about_->window());
  EXPECT_EQ(active, about_->window());
  EXPECT_EQ(focusBeforeEnter, about_->Control("Button1"));
  EXPECT_TRUE(closedByEnter);
  EXPECT_EQ(FocusNameOnceSettled("Edit2"), "Edit2");
  EXPECT_EQ(GetForegroundWindow(), Form().window());
}

TEST_F(MainWindowTest, KonecAsksAndOnlyYesCloses) {
  for (const std::wstring& answer : {std::wstring(L"&No"), std::wstring()}) {
    BoxAnswer box(answer);
    Click("Button3");
    const SeenBox& seen = box.Seen();
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.title, L"Confirm");
    EXPECT_EQ(seen.text, L"Opravdu chcete skon\u010dit?");
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, MAKEINTRESOURCEW(32514)));  // IDI_QUESTION
    EXPECT_EQ(seen.buttons, (std::vector<std::wstring>{L"&Yes", L"&No"}));
    EXPECT_EQ(seen.defaultButton, L"&Yes");
    EXPECT_TRUE(IsWindow(Form().window())) << (answer.empty() ? "Esc" : "&No");
    EXPECT_EQ(Text("Edit1"), L"-2");
  }
  bool destroyed = false;
  Form().SetDestroyedHandler([&] { destroyed = true; });
  BoxAnswer yes(L"&Yes");
  Click("Button3");
  EXPECT_TRUE(yes.Seen().seen);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Form().window(), nullptr);
}

TEST_F(MainWindowTest, TheCloseButtonAndTheSessionsEndAskTheSameQuestion) {
  {
    BoxAnswer no(L"&No");
    SendMessageW(Form().window(), WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_EQ(no.Seen().title, L"Confirm");
    EXPECT_TRUE(IsWindow(Form().window()));
  }
  {
    BoxAnswer no(L"&No");
    EXPECT_EQ(SendMessageW(Form().window(), WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_TRUE(no.Seen().seen);
  }
  // A session end cancelled elsewhere changes nothing.
  SendMessageW(Form().window(), WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(IsWindow(Form().window()));
  {
    BoxAnswer yes(L"&Yes");
    EXPECT_EQ(SendMessageW(Form().window(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(yes.Seen().seen);
  }
  // The session ends as agreed: the window goes without asking again.
  SendMessageW(Form().window(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(Form().window(), nullptr);
}

}  // namespace
}  // namespace pramik
