// The Win32 windows from the keyboard, on wine's X11 driver with openbox managing the windows,
// the keys typed through the system's input (SendInput) to the window with the focus: Enter
// presses the focused button and no other, Esc closes no window, the About text keeps its caret
// and its text through Tab and a key, the field at fault is selected, Ctrl+A selects a field; the
// picture shows its focus, opens its menu by the menu keys and takes Ctrl+C and Ctrl+S; and under
// the program's manifest the controls are the common controls of version 6 and the window lays
// out and draws as before.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/window_description.h"
#include "files/wide_text.h"
#include "tests/win32/window_driver.h"
#include "win32/fonts.h"
#include "win32/unit1.h"
#include "win32/unit2.h"
#include "win32/window_layout.h"

namespace pramik {
namespace {

using testing::BoxAnswer;
using testing::Pump;
using testing::TextOf;

std::wstring program;  // pramik.exe, whose manifest is checked

// Pumps this thread's messages until done says so or a few seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    Sleep(5);
  }
  return true;
}

INPUT KeyInput(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A key typed, with the modifier keys held: what the keyboard gives the window with the focus.
void Type(WORD key, std::vector<WORD> held = {}) {
  std::vector<INPUT> inputs;
  for (WORD modifier : held) inputs.push_back(KeyInput(modifier, false));
  inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(key, true));
  for (auto m = held.rbegin(); m != held.rend(); ++m) inputs.push_back(KeyInput(*m, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The control with the focus in a window's thread, asked from any thread.
HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  return info.hwndFocus;
}

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A message to a window of the test's thread from the thread answering a modal window: never
// waiting more than a few seconds, as the test's thread may have stopped handling messages (the
// window closed when it should not have) and waits for this thread to end.
LRESULT AskAcross(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 3000, &answer);
  return static_cast<LRESULT>(answer);
}

std::wstring TextAcross(HWND window) {
  std::wstring text(4096, L'\0');
  text.resize(static_cast<std::size_t>(
      AskAcross(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Where an edit's selection starts and ends.
using Range = std::pair<DWORD, DWORD>;
Range Selection(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  AskAcross(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// The screen's pixels of a window, as the X server shows them.
std::vector<COLORREF> ShownPixels(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = client.right;
  info.bmiHeader.biHeight = -client.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, copy);
  BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<COLORREF> shown(pixels, pixels + static_cast<std::size_t>(client.right) *
                                                   static_cast<std::size_t>(client.bottom));
  for (COLORREF& pixel : shown) pixel &= 0xffffffu;
  SelectObject(memory, previous);
  DeleteObject(copy);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return shown;
}

class DesktopKeysTest : public ::testing::Test {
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
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form_->window(); }))
        << "the window manager gives the window no focus";
  }
  void TearDown() override {
    about_.reset();
    form_.reset();
    Pump();
  }

  HWND Control(const char* name) { return form_->Control(name); }
  // The focus moved as Tab moves it, and the window ready for the next key.
  void FocusOn(HWND control) {
    SetFocus(control);
    Pump();
  }
  void DrawAndFocusThePicture() {
    SendMessageW(Control("Button1"), BM_CLICK, 0, 0);
    Pump();
    FocusOn(Control("Edit7"));
    Type(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form_->Picture().window(); }));
  }

  MessageBoxes boxes_{ProgramApplicationTitle()};
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TForm2> about_;
};

TEST_F(DesktopKeysTest, EnterPressesTheFocusedButtonAndNoOther) {
  FocusOn(Control("Edit1"));
  Type(VK_RETURN);
  Pump();
  EXPECT_EQ(TextOf(Control("Edit1")), L"-2");
  EXPECT_FALSE(form_->Picture().HasBitmap());
  FocusOn(Control("Button2"));
  Type(VK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return TextOf(Control("Edit1")).empty(); }));
}

TEST_F(DesktopKeysTest, EscClosesNeitherWindow) {
  FocusOn(Control("Edit2"));
  Type(VK_ESCAPE);
  Pump();
  EXPECT_TRUE(IsWindowVisible(form_->window()));

  bool openAfterEscInText = false;
  bool openAfterEscOnKonec = false;
  {
    testing::WhenShown open(ToWide(AboutWindow().name), [&](HWND window) {
      HWND memo = about_->Control("Memo1");
      testing::WaitForWindow([&] { return GetForegroundWindow() == window ? window : nullptr; });
      // Each Esc is followed by a key whose effect shows that the Esc before it has been
      // handled, with whatever it posted (which comes before the next key's input).
      const std::wstring text = TextAcross(memo);
      Type(VK_ESCAPE);
      Type('X');
      // Or the window gone.
      testing::WaitForWindow(
          [&] { return TextAcross(memo) != text || !IsWindowVisible(window) ? memo : nullptr; });
      openAfterEscInText = IsWindowVisible(window) != FALSE;
      Type(VK_TAB);
      Type(VK_ESCAPE);
      Type(VK_TAB);
      testing::WaitForWindow(
          [&] { return FocusOf(window) == memo || !IsWindowVisible(window) ? memo : nullptr; });
      openAfterEscOnKonec = IsWindowVisible(window) != FALSE;
      PostMessageW(window, WM_CLOSE, 0, 0);
    });
    SendMessageW(form_->window(), WM_COMMAND,
                 MAKEWPARAM(GetMenuItemID(GetMenu(form_->window()), 0), 0), 0);
  }
  EXPECT_TRUE(openAfterEscInText);
  EXPECT_TRUE(openAfterEscOnKonec);
}

TEST_F(DesktopKeysTest, TabBackIntoTheAboutTextKeepsItsCaretAndAKeyItsText) {
  Range selection;
  Range caretBefore;
  std::wstring afterSpace;
  {
    testing::WhenShown open(ToWide(AboutWindow().name), [&](HWND window) {
      HWND memo = about_->Control("Memo1");
      testing::WaitForWindow([&] { return GetForegroundWindow() == window ? window : nullptr; });
      AskAcross(memo, EM_SETSEL, 5, 5);
      caretBefore = Selection(memo);
      Type(VK_TAB);
      Type(VK_TAB, {VK_SHIFT});
      testing::WaitForWindow([&] { return FocusOf(window) == memo ? memo : nullptr; });
      selection = Selection(memo);
      const std::wstring text = TextAcross(memo);
      Type(VK_SPACE);
      testing::WaitForWindow([&] { return TextAcross(memo) != text ? memo : nullptr; });
      afterSpace = TextAcross(memo);
      PostMessageW(window, WM_CLOSE, 0, 0);
    });
    SendMessageW(form_->window(), WM_COMMAND,
                 MAKEWPARAM(GetMenuItemID(GetMenu(form_->window()), 0), 0), 0);
  }
  EXPECT_EQ(caretBefore, Range(5, 5));
  EXPECT_EQ(selection, Range(5, 5));
  EXPECT_EQ(afterSpace.substr(0, 31), L"      Program vykresluje grafy ");
  EXPECT_GT(afterSpace.size(), 500u);
}

TEST_F(DesktopKeysTest, TheFieldAtFaultHasItsTextSelected) {
  SetWindowTextW(Control("Edit2"), L"1,5x");
  {
    BoxAnswer box(L"OK");
    SendMessageW(Control("Button1"), BM_CLICK, 0, 0);
    EXPECT_EQ(box.Seen().text, L"Chybn\u011b zadan\u00fd \u00fadaj b");
  }
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Control("Edit2"); }));
  EXPECT_EQ(Selection(Control("Edit2")), Range(0, 4));
  Type('7');
  EXPECT_TRUE(PumpUntil([&] { return TextOf(Control("Edit2")) == L"7"; }));
}

TEST_F(DesktopKeysTest, CtrlASelectsAFieldsText) {
  // A locked field too.
  SendMessageW(Control("Button2"), BM_CLICK, 0, 0);
  Pump();
  SetWindowTextW(Control("Edit1"), L"-2,5");
  for (const char* name : {"Edit1", "Edit6"}) {
    SCOPED_TRACE(name);
    HWND field = Control(name);
    FocusOn(field);
    SendMessageW(field, EM_SETSEL, 1, 1);
    Type('A', {VK_CONTROL});
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(field));
    EXPECT_TRUE(PumpUntil([&] { return Selection(field) == Range(0, length); }));
  }
  EXPECT_EQ(TextOf(Control("Edit1")), L"-2,5");
}

// The focus rectangle is drawn over the shown picture along its edge, never into the bitmap.
TEST_F(DesktopKeysTest, ThePictureShowsItsFocus) {
  SendMessageW(Control("Button1"), BM_CLICK, 0, 0);
  Pump();
  HWND picture = form_->Picture().window();
  UpdateWindow(picture);
  const std::vector<COLORREF> unfocused = ShownPixels(picture);
  DrawAndFocusThePicture();
  UpdateWindow(picture);
  const std::vector<COLORREF> focused = ShownPixels(picture);
  ASSERT_EQ(focused.size(), unfocused.size());
  RECT client{};
  GetClientRect(picture, &client);
  int onTheEdge = 0;
  int inside = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const auto at = static_cast<std::size_t>(y) * client.right + x;
      if (focused[at] == unfocused[at]) continue;
      const bool edge = x < 1 || y < 1 || x >= client.right - 1 || y >= client.bottom - 1;
      ++(edge ? onTheEdge : inside);
    }
  }
  EXPECT_GT(onTheEdge, 100);
  EXPECT_EQ(inside, 0);
  FocusOn(Control("Edit1"));
  UpdateWindow(picture);
  EXPECT_EQ(ShownPixels(picture), unfocused);
}

TEST_F(DesktopKeysTest, TheMenuKeysOpenThePicturesMenuWhileItHasTheFocus) {
  for (const auto& [name, key, held] :
       {std::tuple{"Menu key", WORD{VK_APPS}, std::vector<WORD>{}},
        std::tuple{"Shift+F10", WORD{VK_F10}, std::vector<WORD>{VK_SHIFT}}}) {
    SCOPED_TRACE(name);
    DrawAndFocusThePicture();
    int items = 0;
    POINT at{};
    {
      testing::WhenShown menu(L"#32768", [&](HWND window) {
        items = GetMenuItemCount(reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0)));
        RECT shown{};
        GetWindowRect(window, &shown);
        at = {shown.left, shown.top};
        PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
      });
      Type(key, held);
      PumpUntil([&] { return items != 0; });
    }
    EXPECT_EQ(items, static_cast<int>(PictureMenu().items.size()));
    RECT picture{};
    GetWindowRect(form_->Picture().window(), &picture);
    EXPECT_TRUE(PtInRect(&picture, at));
    // The menu bar was not opened by the F10 on its way up.
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == form_->Picture().window(); }));
  }
}

TEST_F(DesktopKeysTest, CtrlCAndCtrlSAreThePicturesWhileItHasTheFocus) {
  for (int item = 0; item < 2; ++item) {
    wchar_t caption[64] = {};
    GetMenuStringW(form_->PictureMenu(), static_cast<UINT>(item), caption, 64, MF_BYPOSITION);
    const std::wstring shown(caption);
    EXPECT_EQ(shown.substr(shown.find(L'\t') + 1), item == 0 ? L"Ctrl+C" : L"Ctrl+S");
  }
  int asked = 0;
  form_->SetSavePathChooser([&] {
    ++asked;
    return std::wstring();
  });
  DrawAndFocusThePicture();
  ASSERT_TRUE(OpenClipboard(form_->window()));
  EmptyClipboard();
  CloseClipboard();
  Type('C', {VK_CONTROL});
  EXPECT_TRUE(PumpUntil([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }));
  Type('S', {VK_CONTROL});
  EXPECT_TRUE(PumpUntil([&] { return asked == 1; }));

  // In a field, Ctrl+C is the field's own and Ctrl+S saves nothing.
  FocusOn(Control("Edit6"));
  SendMessageW(Control("Edit6"), EM_SETSEL, 0, -1);
  Type('C', {VK_CONTROL});
  EXPECT_TRUE(PumpUntil([&] { return ClipboardText(form_->window()) == L"-10"; }));
  Type('S', {VK_CONTROL});
  Pump();
  EXPECT_EQ(asked, 1);
}

// The program's manifest asks for the common controls of version 6: under it, the controls the
// window makes are that library's, and the window lays out and draws as it does without it.
TEST_F(DesktopKeysTest, UnderTheProgramsManifestTheControlsAreCommonControls6) {
  ACTCTXW context{};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = program.c_str();
  context.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE made = CreateActCtxW(&context);
  ASSERT_NE(made, INVALID_HANDLE_VALUE) << "pramik.exe's manifest is not read";
  ULONG_PTR cookie = 0;
  ASSERT_TRUE(ActivateActCtx(made, &cookie));
  {
    MessageBoxes boxes(ProgramApplicationTitle());
    TForm1 form(boxes);
    form.Show();
    Pump();
    HMODULE library = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(library, nullptr) << "the common controls are not loaded";
    for (const char* name : {"Button1", "Edit1"}) {
      SCOPED_TRACE(name);
      HWND control = form.Control(name);
      // Its class's window procedure is the library's, not that of user32's older controls.
      HMODULE procedureFrom = nullptr;
      GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(GetClassLongPtrW(control, GCLP_WNDPROC)), &procedureFrom);
      EXPECT_EQ(procedureFrom, library);
      const ControlDescription* described = FindControl(MainWindow(), name);
      RECT place{};
      GetWindowRect(control, &place);
      MapWindowPoints(nullptr, form.window(), reinterpret_cast<POINT*>(&place), 2);
      const LayoutRect expected = Scaled(described->place, form.Ratio());
      EXPECT_EQ(place.left, expected.left);
      EXPECT_EQ(place.top, expected.top);
      EXPECT_EQ(place.right - place.left, expected.width);
      EXPECT_EQ(place.bottom - place.top, expected.height);
    }
    SendMessageW(form.Control("Button1"), BM_CLICK, 0, 0);
    Pump();
    // What the drawing painted is what the picture shows.
    HWND picture = form.Picture().window();
    UpdateWindow(picture);
    const PixelBuffer* bitmap = form.Picture().Bitmap();
    ASSERT_NE(bitmap, nullptr);
    const std::vector<COLORREF> shown = ShownPixels(picture);
    int differing = 0;
    for (int y = 0; y < bitmap->height(); ++y) {
      for (int x = 0; x < bitmap->width(); ++x) {
        if (shown[static_cast<std::size_t>(y) * bitmap->width() + x] !=
            (bitmap->pixel(x, y) & 0xffffffu)) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0);
  }
  DeactivateActCtx(0, cookie);
  ReleaseActCtx(made);
}

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: win32_desktop_keys_test PRAMIK_EXE\n");
    return 64;
  }
  // A path as the build gives it (a Unix path under wine) as Windows reads it.
  std::wstring path = pramik::ToWide(argv[1]);
  if (!path.empty() && path.front() == L'/') path = L"Z:" + path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  pramik::program = path;
  return RUN_ALL_TESTS();
}
