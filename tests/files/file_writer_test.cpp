// Replacing a file whole or not at all: what a success leaves, and that every failure, from the
// folder or from any system call on the way, says why and leaves the older file and no
// temporary behind.
#include "files/file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_system_calls.h"
#include "tests/files/file_writer_folder.h"

namespace pramik {
namespace {

namespace fs = std::filesystem;

// Stand-ins for the system calls, each failing the way a full, read-only or broken disk does.
int Fails(int error) {
  errno = error;
  return -1;
}
ssize_t WriteNothingDiskFull(int, const void*, size_t) {
  return Fails(ENOSPC);
}
// Writes all but the last bytes, so a partial temporary file is on the disk when it fails.
ssize_t WriteAllButTheEndDiskFull(int descriptor, const void* bytes, size_t count) {
  constexpr size_t kEnd = 4;
  if (count <= kEnd) return Fails(ENOSPC);
  return ::write(descriptor, bytes, count - kEnd);
}
// Interrupted by a signal every other call, and a few bytes at a time between.
ssize_t WriteInterruptedAndShort(int descriptor, const void* bytes, size_t count) {
  static bool interrupt = false;
  interrupt = !interrupt;
  if (interrupt) return Fails(EINTR);
  return ::write(descriptor, bytes, std::min<size_t>(count, 3));
}
int SetPermissionsNotPermitted(int, mode_t) {
  return Fails(EPERM);
}
int SyncDataInputOutputError(int) {
  return Fails(EIO);
}
int SyncDataNotSupported(int) {
  return Fails(EINVAL);
}
// As a network file system reports a write that failed late: the descriptor is closed anyway.
int CloseInputOutputError(int descriptor) {
  ::close(descriptor);
  return Fails(EIO);
}
int RenameReadOnly(const char*, const char*) {
  return Fails(EROFS);
}

class FileWriterTest : public testing::FileWriterFolderTest {
 protected:
  static mode_t Permissions(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
  }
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

// Every failure of a system call after the temporary file was made: its reason is the error's own
// text, the older file is untouched and the temporary file is gone.
TEST_F(FileWriterTest, AFailingSystemCallSaysWhyAndLeavesTheOlderFileAlone) {
  struct Case {
    std::string name;
    void (*breakCall)(FileSystemCalls&);
    int error;
  };
  const Case cases[] = {
      {"nothing written, the disk full",
       [](FileSystemCalls& calls) { calls.write = WriteNothingDiskFull; }, ENOSPC},
      {"the disk full after a part",
       [](FileSystemCalls& calls) { calls.write = WriteAllButTheEndDiskFull; }, ENOSPC},
      {"permissions refused",
       [](FileSystemCalls& calls) { calls.setPermissions = SetPermissionsNotPermitted; }, EPERM},
      {"the data sync failing",
       [](FileSystemCalls& calls) { calls.syncData = SyncDataInputOutputError; }, EIO},
      {"the close failing", [](FileSystemCalls& calls) { calls.close = CloseInputOutputError; },
       EIO},
      {"the rename failing", [](FileSystemCalls& calls) { calls.rename = RenameReadOnly; }, EROFS},
      {"the disk full, then the close failing too: the first failure is the reason",
       [](FileSystemCalls& calls) {
         calls.write = WriteAllButTheEndDiskFull;
         calls.close = CloseInputOutputError;
       },
       ENOSPC},
  };
  const std::string older = "an older picture, to be kept";
  Write(Path("graf.png"), older);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileSystemCalls calls = SystemFileCalls();
    c.breakCall(calls);
    EXPECT_EQ(WriteFileReplacing(Path("graf.png"), "a newer picture, longer than the older", calls),
              std::optional<std::string>(std::strerror(c.error)));
    EXPECT_EQ(Contents(Path("graf.png")), older);
    EXPECT_EQ(Entries(), std::set<std::string>{"graf.png"});
  }
}

// What is not a failure: a file system that cannot sync at all, and writes interrupted by
// signals or taking only part of the bytes.
TEST_F(FileWriterTest, UnsupportedSyncInterruptedAndShortWritesStillWriteEverything) {
  struct Case {
    std::string name;
    void (*changeCall)(FileSystemCalls&);
  };
  const Case cases[] = {
      {"no sync on this file system",
       [](FileSystemCalls& calls) { calls.syncData = SyncDataNotSupported; }},
      {"interrupted and short writes",
       [](FileSystemCalls& calls) { calls.write = WriteInterruptedAndShort; }},
  };
  const std::string content = "a picture of more bytes than one short write takes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(Path("graf.png"), "older");
    FileSystemCalls calls = SystemFileCalls();
    c.changeCall(calls);
    EXPECT_EQ(WriteFileReplacing(Path("graf.png"), content, calls), std::nullopt);
    EXPECT_EQ(Contents(Path("graf.png")), content);
    EXPECT_EQ(Entries(), std::set<std::string>{"graf.png"});
  }
}

}  // namespace
}  // namespace pramik
