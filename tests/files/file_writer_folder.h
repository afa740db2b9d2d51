// The file writer's tests on each system share their ground: a fresh, empty folder per test,
// removed afterwards, with the UTF-8 paths the writer takes and what the folder then holds.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace pramik::testing {

class FileWriterFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const long process = ::getpid();
#endif
    folder_ = std::filesystem::temp_directory_path() /
              ("file_writer_test." + std::to_string(process) + "." +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
  }

  static std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
  }
  static std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

  // The UTF-8 path of a file in the folder.
  std::string Path(const std::string& name) const {
    return Utf8Of(folder_ / PathOf(name));
  }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder_)) {
      names.insert(Utf8Of(entry.path().filename()));
    }
    return names;
  }

  static std::string Contents(const std::string& path) {
    std::ifstream file(PathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  static void Write(const std::string& path, const std::string& content) {
    std::ofstream(PathOf(path), std::ios::binary) << content;
  }

  std::filesystem::path folder_;
};

}  // namespace pramik::testing
