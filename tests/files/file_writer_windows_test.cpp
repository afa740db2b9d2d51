// Replacing a file whole or not at all on Windows: Czech names through wide paths, what a success
// leaves, and that every failure, from the folder or from any Win32 call on the way, says why in
// the words the POSIX writer gives on Linux and leaves the older file and no temporary behind.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "files/file_system_calls.h"
#include "files/file_writer.h"
#include "tests/files/file_writer_folder.h"

namespace pramik {
namespace {

namespace fs = std::filesystem;

// Stand-ins for the Win32 calls, each failing the way a full, protected or broken disk does.
BOOL Fails(DWORD error) {
  SetLastError(error);
  return FALSE;
}
HANDLE CreateNewAccessDenied(const wchar_t*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}
// The first two names tried are taken, as by another program writing beside us.
HANDLE CreateNewAfterTwoTakenNames(const wchar_t* path) {
  static int calls = 0;
  if (++calls % 3 != 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
  }
  return SystemFileCalls().createNew(path);
}
BOOL WriteNothingDiskFull(HANDLE, const void*, DWORD, DWORD*) {
  return Fails(ERROR_DISK_FULL);
}
// Writes all but the last bytes, so a partial temporary file is on the disk when it fails.
BOOL WriteAllButTheEndDiskFull(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  constexpr DWORD kEnd = 4;
  if (count <= kEnd) return Fails(ERROR_HANDLE_DISK_FULL);
  return SystemFileCalls().write(file, bytes, count - kEnd, written);
}
BOOL WriteShort(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  return SystemFileCalls().write(file, bytes, std::min<DWORD>(count, 3), written);
}
BOOL FlushWriteFault(HANDLE) {
  return Fails(ERROR_WRITE_FAULT);
}
BOOL FlushNotSupported(HANDLE) {
  return Fails(ERROR_INVALID_FUNCTION);
}
// As a network share reports a write that failed late: the handle is closed anyway.
BOOL CloseNetworkError(HANDLE file) {
  CloseHandle(file);
  return Fails(ERROR_UNEXP_NET_ERR);
}
// As when another program has the older file open without letting it be replaced.
BOOL ReplaceSharingViolation(const wchar_t*, const wchar_t*) {
  return Fails(ERROR_SHARING_VIOLATION);
}
BOOL ReplaceWriteProtected(const wchar_t*, const wchar_t*) {
  return Fails(ERROR_WRITE_PROTECT);
}

using FileWriterTest = testing::FileWriterFolderTest;

TEST_F(FileWriterTest, ANewFileWithACzechNameGetsAllItsBytes) {
  const std::string content("\x89PNG\r\n\x1a\n\0binary", 14);
  const std::string name = "graf přímky ž.png";
  EXPECT_EQ(WriteFileReplacing(Path(name), content), std::nullopt);
  EXPECT_EQ(Contents(Path(name)), content);
  EXPECT_EQ(Entries(), std::set<std::string>{name});
}

TEST_F(FileWriterTest, AnOlderFileIsReplacedWhole) {
  Write(Path("graf.svg"), "an older, longer picture than the new one");
  EXPECT_EQ(WriteFileReplacing(Path("graf.svg"), "<svg/>"), std::nullopt);
  EXPECT_EQ(Contents(Path("graf.svg")), "<svg/>");
  EXPECT_EQ(Entries(), std::set<std::string>{"graf.svg"});
}

TEST_F(FileWriterTest, BackslashesAndSlashesBothSeparateFolders) {
  fs::create_directory(folder_ / PathOf("obrázky"));
  const std::string backslashed = Utf8Of(folder_) + "\\obrázky\\graf.png";
  const std::string slashed = Utf8Of(folder_) + "/obrázky/graf.png";
  EXPECT_EQ(WriteFileReplacing(backslashed, "first"), std::nullopt);
  EXPECT_EQ(WriteFileReplacing(slashed, "second"), std::nullopt);
  EXPECT_EQ(Contents(Path("obrázky/graf.png")), "second");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder_ / PathOf("obrázky")), fs::directory_iterator()),
      1);
}

TEST_F(FileWriterTest, AFailureSaysWhyAndLeavesNothingBehind) {
  struct Case {
    std::string name;
    std::string path;
    std::string reason;
  };
  fs::create_directory(folder_ / "folder");
  const Case cases[] = {
      {"missing folder", Path("no/such/folder.png"), "No such file or directory"},
      {"a folder in the way", Path("folder"), "Is a directory"},
      {"a name that is not UTF-8", Utf8Of(folder_) + "\\graf\xff.png", "Invalid argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteFileReplacing(c.path, "picture"), std::optional<std::string>(c.reason));
    EXPECT_EQ(Entries(), std::set<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
  }
}

// Every failure of a Win32 call: its reason is the POSIX writer's words for it, the older file is
// untouched and the temporary file is gone.
TEST_F(FileWriterTest, AFailingSystemCallSaysWhyAndLeavesTheOlderFileAlone) {
  struct Case {
    std::string name;
    void (*breakCall)(FileSystemCalls&);
    std::string reason;
  };
  const Case cases[] = {
      {"the folder refusing a new file",
       [](FileSystemCalls& calls) { calls.createNew = CreateNewAccessDenied; },
       "Permission denied"},
      {"nothing written, the disk full",
       [](FileSystemCalls& calls) { calls.write = WriteNothingDiskFull; },
       "No space left on device"},
      {"the disk full after a part",
       [](FileSystemCalls& calls) { calls.write = WriteAllButTheEndDiskFull; },
       "No space left on device"},
      {"the flush failing", [](FileSystemCalls& calls) { calls.flush = FlushWriteFault; },
       "Input/output error (Windows error 29)"},
      {"the close failing", [](FileSystemCalls& calls) { calls.close = CloseNetworkError; },
       "Input/output error (Windows error 59)"},
      {"the older file held open by another program",
       [](FileSystemCalls& calls) { calls.replace = ReplaceSharingViolation; },
       "Permission denied"},
      {"the disk write-protected",
       [](FileSystemCalls& calls) { calls.replace = ReplaceWriteProtected; },
       "Read-only file system"},
      {"the disk full, then the close failing too: the first failure is the reason",
       [](FileSystemCalls& calls) {
         calls.write = WriteAllButTheEndDiskFull;
         calls.close = CloseNetworkError;
       },
       "No space left on device"},
  };
  const std::string older = "an older picture, to be kept";
  Write(Path("graf.png"), older);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileSystemCalls calls = SystemFileCalls();
    c.breakCall(calls);
    EXPECT_EQ(WriteFileReplacing(Path("graf.png"), "a newer picture, longer than the older", calls),
              std::optional<std::string>(c.reason));
    EXPECT_EQ(Contents(Path("graf.png")), older);
    EXPECT_EQ(Entries(), std::set<std::string>{"graf.png"});
  }
}

// Windows' errors in glibc's words; the C runtime's own texts differ for some (memory, long names).
TEST(SystemErrorReason, IsGlibcsTextForTheSameFailure) {
  const std::pair<DWORD, std::string> cases[] = {
      {ERROR_PATH_NOT_FOUND, "No such file or directory"},
      {ERROR_ACCESS_DENIED, "Permission denied"},
      {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
      {ERROR_FILENAME_EXCED_RANGE, "File name too long"},
      {ERROR_WRITE_PROTECT, "Read-only file system"},
      {ERROR_DIRECTORY, "Not a directory"},
      {ERROR_CRC, "Input/output error (Windows error 23)"},
  };
  for (const auto& [error, text] : cases) {
    SCOPED_TRACE(error);
    EXPECT_EQ(ReasonForSystemError(error), text);
  }
}

// What is not a failure: a file system that cannot flush, short writes, and temporary names
// already taken.
TEST_F(FileWriterTest, UnsupportedFlushShortWritesAndTakenNamesStillWriteEverything) {
  struct Case {
    std::string name;
    void (*changeCall)(FileSystemCalls&);
  };
  const Case cases[] = {
      {"no flush on this file system",
       [](FileSystemCalls& calls) { calls.flush = FlushNotSupported; }},
      {"short writes", [](FileSystemCalls& calls) { calls.write = WriteShort; }},
      {"two temporary names taken",
       [](FileSystemCalls& calls) { calls.createNew = CreateNewAfterTwoTakenNames; }},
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
