#include "tools/file_writer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pramik {
namespace {

namespace fs = std::filesystem;

// A fresh, empty folder per test, removed afterwards.
class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("file_writer_test." + std::to_string(::getpid()) + "." +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directory(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  static void Write(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }

  static mode_t Permissions(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
  }

  fs::path folder_;
};

TEST_F(FileWriterTest, ANewFileGetsAllItsBytesAndTheUmasksPermissions) {
  const std::string content("\x89PNG\r\n\x1a\n\0binary", 14);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(WriteFileReplacing(Path("graf.png"), content), std::nullopt);
  EXPECT_EQ(Contents(Path("graf.png")), content);
  EXPECT_EQ(Permissions(Path("graf.png")), 0666 & ~mask);
  EXPECT_EQ(Entries(), std::set<std::string>{"graf.png"});
}

TEST_F(FileWriterTest, AnOlderFileIsReplacedWholeAndKeepsItsPermissions) {
  Write(Path("graf.svg"), "an older, longer picture than the new one");
  ::chmod(Path("graf.svg").c_str(), 0640);
  EXPECT_EQ(WriteFileReplacing(Path("graf.svg"), "<svg/>"), std::nullopt);
  EXPECT_EQ(Contents(Path("graf.svg")), "<svg/>");
  EXPECT_EQ(Permissions(Path("graf.svg")), mode_t{0640});
  EXPECT_EQ(Entries(), std::set<std::string>{"graf.svg"});
}

TEST_F(FileWriterTest, ALinkStaysALinkAndTheFileItPointsToIsReplaced) {
  Write(Path("target.png"), "older");
  fs::create_symlink("target.png", Path("link.png"));
  EXPECT_EQ(WriteFileReplacing(Path("link.png"), "newer"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(Path("link.png")));
  EXPECT_EQ(Contents(Path("target.png")), "newer");
  EXPECT_EQ(Entries(), (std::set<std::string>{"link.png", "target.png"}));
}

TEST_F(FileWriterTest, AFailureSaysWhyAndLeavesNothingBehind) {
  struct Case {
    std::string name;
    std::string path;
  };
  fs::create_directory(folder_ / "folder");
  const Case cases[] = {
      {"missing folder", Path("no/such/folder.png")},
      {"a folder in the way", Path("folder")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reason = WriteFileReplacing(c.path, "picture");
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->empty());
    EXPECT_EQ(Entries(), std::set<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
  }
}

}  // namespace
}  // namespace pramik
