/*
 * Fetches the program's arguments and prints its messages through one pair of functions for
 * Windows and another for other systems, chosen when compiling. The Windows pair converts between
 * UTF-16 and UTF-8; the other passes the bytes on unchanged.
 */
#include "plot/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// CommandLineToArgvW is shell32's, one of Windows' own libraries.
#include <shellapi.h>

#include "files/wide_text.h"
#endif

namespace pramik {

#ifdef _WIN32

std::optional<std::vector<std::string>> ProgramArguments(int, char**) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::nullopt;
  std::optional<std::vector<std::string>> arguments(std::in_place);
  for (int i = 1; i < count; ++i) {
    std::optional<std::string> argument = Utf8FromWide(wide[i]);
    if (!argument) {
      // Leaves the loop, not the function, so that LocalFree below still releases the array.
      arguments.reset();
      break;
    }
    arguments->push_back(std::move(*argument));
  }
  LocalFree(wide);
  return arguments;
}

void WriteText(std::FILE* stream, const std::string& text) {
  const intptr_t osHandle = _get_osfhandle(_fileno(stream));
  auto* const handle = reinterpret_cast<HANDLE>(osHandle);
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which sends the text on to fputs.
  if (osHandle != -1 && GetConsoleMode(handle, &mode)) {
    if (const std::optional<std::wstring> wide = WideFromUtf8(text)) {
      // WriteConsoleW bypasses stdio's buffer, so text waiting there goes out first to keep the
      // order.
      std::fflush(stream);
      DWORD written = 0;
      if (WriteConsoleW(handle, wide->data(), static_cast<DWORD>(wide->size()), &written,
                        nullptr)) {
        return;
      }
    }
  }
  std::fputs(text.c_str(), stream);
}

#else

std::optional<std::vector<std::string>> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void WriteText(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
}

#endif

}  // namespace pramik
