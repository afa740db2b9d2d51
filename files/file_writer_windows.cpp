// The file writer on Windows: the same promise as on POSIX (file_writer.h), kept with Win32's
// calls. The temporary file is made new in the target's folder, so that the final move stays on
// one volume and is a rename; its data are flushed to the disk before the move, which writes
// through, so a crash leaves either the older file or the whole newer one under the name.
#include <algorithm>
#include <cstdint>
#include <string>

#include "files/file_system_calls.h"
#include "files/file_writer.h"
#include "files/wide_text.h"

namespace pramik {
namespace {

constexpr const char* kInvalidArgument = "Invalid argument";
// A folder stands where the file should go: POSIX's rename says EISDIR, Windows' move only
// ERROR_ACCESS_DENIED, as for any file it may not replace.
constexpr const char* kIsADirectory = "Is a directory";

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Win32's errors in the words glibc's strerror gives the POSIX writer for the same failure, so
// that pramik-plot says the same on both systems. Written out here rather than taken from the C
// runtime's strerror, whose texts differ from glibc's for some ("Not enough space", "Filename too
// long").
const char* LinuxTextFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return "No such file or directory";  // ENOENT
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CURRENT_DIRECTORY:
      return "Permission denied";  // EACCES
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "No space left on device";  // ENOSPC
    case ERROR_WRITE_PROTECT:
      return "Read-only file system";  // EROFS
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return "File exists";  // EEXIST
    case ERROR_DIRECTORY:
      return "Not a directory";  // ENOTDIR
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return kInvalidArgument;  // EINVAL
    case ERROR_FILENAME_EXCED_RANGE:
      return "File name too long";  // ENAMETOOLONG
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "Cannot allocate memory";  // ENOMEM
    default:
      return nullptr;
  }
}

HANDLE CreateNew(const wchar_t* path) {
  return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL Write(HANDLE file, const void* bytes, DWORD count, DWORD* written) {
  return WriteFile(file, bytes, count, written, nullptr);
}

BOOL Flush(HANDLE file) {
  return FlushFileBuffers(file);
}

BOOL Close(HANDLE file) {
  return CloseHandle(file);
}

BOOL Replace(const wchar_t* from, const wchar_t* to) {
  return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

BOOL Remove(const wchar_t* path) {
  return DeleteFileW(path);
}

// Six letters or digits that differ from call to call: CREATE_NEW keeps any taken name safe, and
// these keep the tries few.
std::wstring UniqueSuffix() {
  static std::uint64_t state = [] {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return static_cast<std::uint64_t>(counter.QuadPart) ^
           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32);
  }();
  static constexpr wchar_t kLetters[] =
      L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // splitmix64: every call a well-mixed next value.
  state += 0x9e3779b97f4a7c15U;
  std::uint64_t mixed = state;
  mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9U;
  mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebU;
  mixed ^= mixed >> 31;
  std::wstring suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kLetters[mixed % 62];
    mixed /= 62;
  }
  return suffix;
}

// All of content, in pieces WriteFile's count can hold; false with the error left for
// GetLastError.
bool WriteAll(const FileSystemCalls& calls, HANDLE file, std::string_view content) {
  constexpr std::size_t kLargestPiece = std::size_t{1} << 30;
  while (!content.empty()) {
    const auto count = static_cast<DWORD>(std::min(content.size(), kLargestPiece));
    DWORD written = 0;
    if (!calls.write(file, content.data(), count, &written)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    content.remove_prefix(written);
  }
  return true;
}

// The error a failed call left; a failure that left none is still one.
DWORD LastError() {
  const DWORD error = GetLastError();
  return error != 0 ? error : ERROR_GEN_FAILURE;
}

}  // namespace

std::string ReasonForSystemError(DWORD error) {
  if (const char* text = LinuxTextFor(error)) return text;
  return "Input/output error (Windows error " + std::to_string(error) + ")";  // EIO
}

const FileSystemCalls& SystemFileCalls() {
  static const FileSystemCalls calls{.createNew = CreateNew,
                                     .write = Write,
                                     .flush = Flush,
                                     .close = Close,
                                     .replace = Replace,
                                     .remove = Remove};
  return calls;
}

std::optional<std::string> WriteFileReplacing(const std::string& path, std::string_view content) {
  return WriteFileReplacing(path, content, SystemFileCalls());
}

std::optional<std::string> WriteFileReplacing(const std::string& path, std::string_view content,
                                              const FileSystemCalls& calls) {
  const std::optional<std::wstring> destination = WideFromUtf8(path);
  if (!destination) return kInvalidArgument;
  // The folder ends at the last separator of either kind, or after a drive's colon ("C:graf.png").
  const std::size_t end = destination->find_last_of(L"\\/:");
  const std::wstring folder =
      end == std::wstring::npos ? std::wstring() : destination->substr(0, end + 1);
  const std::wstring name = end == std::wstring::npos ? *destination : destination->substr(end + 1);

  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = folder + L"." + name + L"." + UniqueSuffix();
    file = calls.createNew(temporary.c_str());
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = LastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        return ReasonForSystemError(error);
      }
    }
  }
  if (file == INVALID_HANDLE_VALUE) return ReasonForSystemError(ERROR_FILE_EXISTS);

  DWORD error = 0;
  // A file system that cannot flush at all (ERROR_INVALID_FUNCTION) is written anyway.
  if (!WriteAll(calls, file, content)) {
    error = LastError();
  } else if (!calls.flush(file)) {
    error = LastError();
    if (error == ERROR_INVALID_FUNCTION) error = 0;
  }
  if (!calls.close(file) && error == 0) error = LastError();
  bool folderInTheWay = false;
  if (error == 0 && !calls.replace(temporary.c_str(), destination->c_str())) {
    error = LastError();
    folderInTheWay = IsFolder(*destination);
  }
  if (error != 0) {
    calls.remove(temporary.c_str());
    return folderInTheWay ? kIsADirectory : ReasonForSystemError(error);
  }
  return std::nullopt;
}

}  // namespace pramik
