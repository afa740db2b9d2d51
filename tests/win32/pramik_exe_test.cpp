// The real pramik.exe, started as a user starts it: its window comes up with its title, a wrong
// entry is reported under the application title that its file name gives, and closing it asks
// first: "&No" keeps it running, "&Yes" ends it with exit code 0.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/window_description.h"
#include "files/wide_text.h"
#include "tests/win32/window_driver.h"
#include "win32/described_controls.h"

namespace pramik {
namespace {

using testing::FindProcessWindow;
using testing::WaitForWindow;

std::wstring program;

// A path as the build gives it (a Unix path under wine) as Windows reads it.
std::wstring WindowsPath(std::wstring path) {
  if (!path.empty() && path.front() == L'/') path = L"Z:" + path;
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

HWND ControlOf(HWND window, std::string_view name) {
  const auto& controls = MainWindow().controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].name == name) return GetDlgItem(window, DescribedControls::IdentifierOf(i));
  }
  return nullptr;
}

class Program {
 public:
  Program() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + program + L"\"";
    started_ = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, &startup, &process_) != FALSE;
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool started() const { return started_; }
  DWORD id() const { return process_.dwProcessId; }
  // The exit code once it has ended within the limit; STILL_ACTIVE if it has not.
  DWORD WaitForExit(DWORD milliseconds) {
    WaitForSingleObject(process_.hProcess, milliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

// Waits for the program's message box, reads it and answers it.
testing::SeenBox AnswerBox(const Program& running, const std::wstring& answer) {
  HWND box = WaitForWindow([&] { return FindProcessWindow(running.id(), L"#32770"); });
  if (box == nullptr) return {};
  testing::SeenBox seen = testing::ReadBox(box);
  testing::Press(box, answer);
  // Gone once the program has handled the answer.
  WaitForWindow([&] { return IsWindow(box) ? nullptr : GetDesktopWindow(); });
  return seen;
}

TEST(PramikExeTest, StartsReportsUnderItsTitleAndAsksBeforeItEnds) {
  const auto start = std::chrono::steady_clock::now();
  Program running;
  ASSERT_TRUE(running.started());
  const std::wstring mainClass = ToWide(MainWindow().name);
  HWND window = WaitForWindow([&] { return FindProcessWindow(running.id(), mainClass); });
  ASSERT_NE(window, nullptr);
  const auto shown = std::chrono::steady_clock::now();
  std::printf("pramik.exe: window shown after %lld ms\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(shown - start).count()));
  EXPECT_EQ(testing::TextOf(window), ToWide(MainWindow().caption));
  // Another process's control gives its text only when asked with a message.
  wchar_t text[16] = {};
  SendMessageW(ControlOf(window, "Edit1"), WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, L"-2");

  // A wrong b: the information box is titled by the title rule from "pramik.exe" (its first
  // letter as it stands).
  SendMessageW(ControlOf(window, "Edit2"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
  PostMessageW(ControlOf(window, "Button1"), BM_CLICK, 0, 0);
  const testing::SeenBox information = AnswerBox(running, L"OK");
  EXPECT_EQ(information.title, L"pramik");
  EXPECT_EQ(information.text, L"Chybn\u011b zadan\u00fd \u00fadaj b");

  PostMessageW(window, WM_CLOSE, 0, 0);
  const testing::SeenBox no = AnswerBox(running, L"&No");
  EXPECT_EQ(no.title, L"Confirm");
  EXPECT_EQ(running.WaitForExit(500), STILL_ACTIVE);
  EXPECT_TRUE(IsWindow(window));

  PostMessageW(ControlOf(window, "Button3"), BM_CLICK, 0, 0);
  const testing::SeenBox yes = AnswerBox(running, L"&Yes");
  EXPECT_EQ(yes.title, L"Confirm");
  EXPECT_EQ(running.WaitForExit(30'000), 0u);
}

}  // namespace
}  // namespace pramik

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pramik_exe_test PRAMIK_EXE\n");
    return 64;
  }
  pramik::program = pramik::WindowsPath(pramik::ToWide(argv[1]));
  return RUN_ALL_TESTS();
}
