// The table window on Win32, made in this process and driven with messages: opened from the
// picture's menu beside the main window, a list view with a column per line headed by its
// equation, following the commands, holding the cells of pramik-plot's CSV for the same session,
// copied as tab-separated text, and closed as About is.
#include "win32/unit3.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window_description.h"
#include "files/wide_text.h"
#include "plot/plot_render.h"
#include "tests/win32/window_driver.h"
#include "win32/fonts.h"
#include "win32/unit1.h"
#include "win32/window_layout.h"

namespace pramik {
namespace {

using testing::Pump;
using testing::TextOf;
using Records = std::vector<std::vector<std::string>>;

// pramik-plot's CSV for the lines on the initial limits, split into records and fields.
Records PlottedCsv(const std::vector<LineTexts>& lines) {
  // The limits are left at PlotOptions' defaults, so a table compared with this must come from a
  // form whose limit boxes were not edited.
  PlotOptions options;
  options.lines = lines;
  options.format = PictureFormat::csv;
  const Result<std::string, PlotFailure> csv = RenderPlot(options);
  EXPECT_TRUE(csv);
  Records records;
  // A failed render is reported by the expectation above and yields no records, so the result is
  // not dereferenced below.
  if (!csv) return records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  const std::string& text = *csv;
  // Reads one character at a time with a single state, inside or outside quotes. A comma or line
  // end inside quotes falls through to the last quoted branch and stays in the field, so a heading
  // such as y = -0,5x - 4 is one field when quoted.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote: "a""b" gives a"b. The second
      // quote is skipped, or it would end the field, and the length check keeps the look-ahead
      // inside the text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(field));
      // A moved-from string has an unspecified value, so it is cleared before the next field is
      // gathered.
      field.clear();
    } else if (c == '\r') {
      // The carriage return closes both the field and the record. A record is stored only here, so
      // the last one needs its line end too.
      fields.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(fields));
      fields.clear();
      ++i;  // the '\n'
    } else {
      field += c;
    }
  }
  return records;
}

// Each test gets its own main window, while the process-wide setup is done once for the suite. The
// helpers work through messages sent to the controls, as a user's actions would arrive.
class TableWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Awareness has to be settled before the first window is made, because Windows fixes a
    // window's DPI behaviour at its creation.
    BecomeAwareOfEachMonitor();
    ASSERT_EQ(LoadEmbeddedFonts(), 2);
  }
  void SetUp() override {
    form_ = std::make_unique<TForm1>(boxes_);
    form_->Show();
    Pump();
  }
  void TearDown() override {
    form_.reset();
    Pump();
  }

  void SetText(const char* name, const wchar_t* text) {
    SetWindowTextW(form_->Control(name), text);
  }
  void Click(const char* name) {
    // BM_CLICK is sent, so the button has notified its parent before this returns; Pump then deals
    // with what was posted meanwhile.
    SendMessageW(form_->Control(name), BM_CLICK, 0, 0);
    Pump();
  }
  // Types a and b of y = ax + b, then presses the button that draws the line.
  void Draw(const wchar_t* a, const wchar_t* b) {
    SetText("Edit1", a);
    SetText("Edit2", b);
    Click("Button1");
  }
  // "Tabulka hodnot", chosen from the picture's menu as the menu reports it.
  TForm3& Open() {
    // The position counts from zero, so this is the third item. Its identifier goes in the low
    // word of WM_COMMAND, and a high word of 0 marks a menu choice.
    const UINT item = GetMenuItemID(form_->PictureMenu(), 2);
    SendMessageW(form_->window(), WM_COMMAND, MAKEWPARAM(item, 0), 0);
    Pump();
    EXPECT_NE(form_->TableWindow(), nullptr);
    return *form_->TableWindow();
  }
  // What the list view shows: its column headings, then its rows.
  static Records Shown(TForm3& table) {
    Records shown;
    HWND list = table.Control("Tabulka1");
    // A hidden list gives no records at all, which differs from a visible one with headings and no
    // rows.
    if (!IsWindowVisible(list)) return shown;
    // The list view has no message for its number of columns, so the count is taken from its
    // header control.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    std::vector<std::string> headings;
    for (int column = 0; column < columns; ++column) {
      wchar_t text[256] = {};
      LVCOLUMNW described{};
      described.mask = LVCF_TEXT;
      described.pszText = text;
      described.cchTextMax = 256;
      SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&described));
      headings.push_back(ToUtf8(text));
    }
    // The headings become record 0, matching the CSV's first record, so the two can be compared
    // whole.
    shown.push_back(headings);
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < columns; ++column) {
        wchar_t text[256] = {};
        LVITEMW item{};
        // Subitem 0 is the item itself, the x column; the lines' values follow from 1.
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
        cells.push_back(ToUtf8(text));
      }
      shown.push_back(cells);
    }
    return shown;
  }
  static std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
        // The text is copied while the memory is locked. The handle still belongs to the
        // clipboard, so it is unlocked but not freed.
        text = characters;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  // Declared before form_, so it is built before the form that takes it and destroyed after it.
  MessageBoxes boxes_{ProgramApplicationTitle()};
  std::unique_ptr<TForm1> form_;
};

TEST_F(TableWindowTest, OpensFromThePictureMenuBesideTheMainWindowLaidOutAsDescribed) {
  wchar_t caption[64] = {};
  GetMenuStringW(form_->PictureMenu(), 2, caption, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(caption), L"Tabulka hodnot");
  Click("Button1");
  TForm3& table = Open();
  EXPECT_TRUE(IsWindowVisible(table.window()));
  EXPECT_EQ(TextOf(table.window()), L"Tabulka hodnot");
  // Not modal: the main window takes input beside it.
  EXPECT_TRUE(IsWindowEnabled(form_->window()));
  EXPECT_EQ(GetWindow(table.window(), GW_OWNER), form_->window());
  const PixelRatio ratio = RatioForDpi(WindowDpi(table.window()));
  RECT outer{};
  GetWindowRect(table.window(), &outer);
  EXPECT_EQ(outer.left, Scaled(LayoutRect{806, 3, 392, 571}, ratio).left);
  EXPECT_EQ(outer.top, Scaled(LayoutRect{806, 3, 392, 571}, ratio).top);
  for (const auto& [name, place] : {std::pair{"Tabulka1", LayoutRect{8, 8, 368, 495}},
                                    std::pair{"Button1", LayoutRect{311, 511, 65, 25}}}) {
    SCOPED_TRACE(name);
    RECT made{};
    GetWindowRect(table.Control(name), &made);
    // GetWindowRect answers in screen coordinates, while the layout is relative to the client
    // area. The count of 2 converts the rectangle as its two corner points.
    MapWindowPoints(nullptr, table.window(), reinterpret_cast<POINT*>(&made), 2);
    const LayoutRect expected = Scaled(place, ratio);
    EXPECT_EQ(made.left, expected.left);
    EXPECT_EQ(made.top, expected.top);
    EXPECT_EQ(made.right - made.left, expected.width);
    EXPECT_EQ(made.bottom - made.top, expected.height);
  }
  EXPECT_EQ(TextOf(table.Control("Button1")), L"Zavřít");
  EXPECT_EQ(TextOf(table.Control("Tabulka1")), L"Tabulka hodnot");
  EXPECT_EQ(GetFocus(), table.Control("Tabulka1"));
}

TEST_F(TableWindowTest, HoldsPramikPlotsCsvAndFollowsTheCommands) {
  Click("Button1");
  TForm3& table = Open();
  EXPECT_EQ(Shown(table), PlottedCsv({{"-2", "3"}}));
  // Record 0 holds the headings, so this is the first row: at x = -5, -2 * -5 + 3 = 13.
  EXPECT_EQ(Shown(table)[1], (std::vector<std::string>{"-5", "13.00"}));

  Click("Button2");
  Draw(L"-0.5", L"-4");
  Click("Button2");
  Draw(L"3.3E1", L"-0");
  EXPECT_TRUE(IsWindowVisible(table.window()));
  const Records shown = Shown(table);
  EXPECT_EQ(shown, PlottedCsv({{"-2", "3"}, {"-0.5", "-4"}, {"3.3E1", "-0"}}));
  // One heading record and 11 rows. The assertion stops the test before the indexing below if the
  // table came out empty.
  ASSERT_EQ(shown.size(), 12u);
  // Column 0 is x, so index 2 is the second line. The coefficient typed with a point is shown with
  // a comma in the heading.
  EXPECT_EQ(shown[0][2], "y = -0,5x - 4");

  Click("Button4");
  EXPECT_TRUE(IsWindowVisible(table.window()));
  EXPECT_FALSE(IsWindowVisible(table.Control("Tabulka1")));
  EXPECT_TRUE(IsWindowVisible(table.Control("Label1")));
}

TEST_F(TableWindowTest, CtrlCCopiesTheSelectedRowsOrTheWholeTable) {
  // Limits of -1 and 1 keep the table to three rows, short enough to spell out the copied text.
  SetText("Edit4", L"-1");
  SetText("Edit5", L"1");
  Click("Button1");
  TForm3& table = Open();
  HWND list = table.Control("Tabulka1");
  SetFocus(list);
  // Ctrl held, as the keyboard state a key press is read with.
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit of a key's byte means it is down.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(list, WM_KEYDOWN, 'C', 0);
  // With no row selected the whole table is copied, headings first; at x = -1 the value is 2 + 3 =
  // 5.
  EXPECT_EQ(ClipboardText(table.window()), L"x\ty = -2x + 3\r\n-1\t5.00\r\n0\t3.00\r\n1\t1.00\r\n");
  LVITEMW selected{};
  selected.stateMask = LVIS_SELECTED;
  selected.state = LVIS_SELECTED;
  // Rows count from zero, so 1 selects x = 0. The copy then holds that row alone, without
  // headings.
  SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
  SendMessageW(list, WM_KEYDOWN, 'C', 0);
  // The keyboard state belongs to the thread, which later tests share, so Ctrl is released again.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(ClipboardText(table.window()), L"0\t3.00\r\n");
}

TEST_F(TableWindowTest, ClosesByItsButtonAndTheTitleBarButNotByEsc) {
  Click("Button1");
  TForm3& table = Open();
  // Posted rather than sent, so the key passes through the message loop, where dialog keys are
  // handled, as a real key press would.
  PostMessageW(table.Control("Tabulka1"), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_TRUE(IsWindowVisible(table.window()));
  SendMessageW(table.Control("Button1"), BM_CLICK, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(table.window()));
  // Opened again, it is the same window; the title bar's close (and Alt+F4) hides it.
  EXPECT_EQ(&Open(), &table);
  EXPECT_TRUE(IsWindowVisible(table.window()));
  SendMessageW(table.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(table.window()));
  EXPECT_TRUE(IsWindowVisible(form_->window()));
}

}  // namespace
}  // namespace pramik
