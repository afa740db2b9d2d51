// Replays a fuzz target's inputs in an ordinary build, without libFuzzer: the same entry points,
// called with the empty input first (as libFuzzer starts) and then with every file of the folders
// named on the command line, in name order. A fault the fuzzer once found, kept as a file, is
// found again by every test run; a target ends the process on a finding, so each input is named
// on standard error before it runs.
//
// Usage: <target>_replay FOLDER...   (a folder that does not exist holds no inputs)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// CommandLineToArgvW is shell32's, one of Windows' own libraries.
#include <shellapi.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only some targets need it, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The folders named on the command line. On Windows from the wide command line, as the narrow one
// is in the system's code page and cannot name every folder.
std::vector<fs::path> FoldersNamed(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<fs::path> folders;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    folders.assign(wide + 1, wide + count);
    LocalFree(wide);
  }
  return folders;
#else
  return std::vector<fs::path>(argv + 1, argv + argc);
#endif
}

// A path as UTF-8 text for the messages, whatever the system's own form of paths is.
std::string Printable(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::vector<fs::path> InputsIn(const fs::path& folder) {
  std::vector<fs::path> inputs;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return inputs;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

bool Replay(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", Printable(path).c_str());
    return false;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  std::fprintf(stderr, "replaying %s (%zu bytes)\n", Printable(path).c_str(), bytes.size());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fs::path> folders = FoldersNamed(argc, argv);
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::fprintf(stderr, "replaying the empty input\n");
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::size_t replayed = 1;
  for (const fs::path& folder : folders) {
    for (const fs::path& input : InputsIn(folder)) {
      if (!Replay(input)) return 1;
      ++replayed;
    }
  }
  std::printf("%zu inputs replayed without a finding\n", replayed);
  return 0;
}
