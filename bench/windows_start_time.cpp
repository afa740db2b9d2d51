// How long a Windows program takes from its start to its window shown, against a yardstick
// program, measured the same way in turns: the time from CreateProcess until the program waits
// for input with a visible top-level window of its own, over several runs of each after one
// uncounted run of each. The program is then ended without being asked, so no close question
// stops the runs.
//
//   windows_start_time RUNS PROGRAM YARDSTICK
//
// Prints the minimum, median and maximum of each, in milliseconds, and the ratio of the medians.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct ProcessWindow {
  DWORD processId;
  bool visible;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<ProcessWindow*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search->processId && IsWindowVisible(window)) {
    search->visible = true;
    return FALSE;
  }
  return TRUE;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from start to window, or a negative number when the program showed none.
double TimeToWindow(const std::wstring& program) {
  std::wstring commandLine = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start, shown;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return -1;
  }
  double milliseconds = -1;
  if (WaitForInputIdle(process.hProcess, 60000) == 0) {
    ProcessWindow search{process.dwProcessId, false};
    for (int tries = 0; tries < 60000 && !search.visible; ++tries) {
      EnumWindows(FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
      if (!search.visible) Sleep(1);
    }
    QueryPerformanceCounter(&shown);
    if (search.visible) milliseconds = 1000 * Seconds(start, shown);
  }
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return milliseconds;
}

void Print(const char* name, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-10s min %7.1f ms   median %7.1f ms   max %7.1f ms\n", name, times.front(),
              times[times.size() / 2], times.back());
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: windows_start_time RUNS PROGRAM YARDSTICK\n");
    return 64;
  }
  const int runs = std::max(1, _wtoi(argv[1]));
  // A first start of each, not counted: it finds the system's files and fonts cold.
  if (TimeToWindow(argv[2]) < 0 || TimeToWindow(argv[3]) < 0) {
    std::fprintf(stderr, "a program showed no window\n");
    return 1;
  }
  std::vector<double> program, yardstick;
  for (int run = 0; run < runs; ++run) {
    const double programTime = TimeToWindow(argv[2]);
    const double yardstickTime = TimeToWindow(argv[3]);
    if (programTime < 0 || yardstickTime < 0) {
      std::fprintf(stderr, "a program showed no window\n");
      return 1;
    }
    program.push_back(programTime);
    yardstick.push_back(yardstickTime);
  }
  Print("program", program);
  Print("yardstick", yardstick);
  std::printf("median ratio %.2f over %d runs each\n", Median(program) / Median(yardstick), runs);
  return 0;
}
