// The system calls the file writer makes, as one table: the real ones by default, so that a test
// can put a failing one in the place of any of them and reach every failure branch of the writer,
// which a real disk reaches only when it is full or broken. POSIX calls, or Win32's on Windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/types.h>
#endif

namespace pramik {

#ifdef _WIN32

// A failing call returns INVALID_HANDLE_VALUE or FALSE and leaves its error for GetLastError.
struct FileSystemCalls {
  // CreateFileW of a new file for writing, failing if the name is taken.
  HANDLE (*createNew)(const wchar_t* path);
  BOOL (*write)(HANDLE file, const void* bytes, DWORD count, DWORD* written);  // WriteFile
  BOOL (*flush)(HANDLE file);                                                  // FlushFileBuffers
  BOOL (*close)(HANDLE file);                                                  // CloseHandle
  // MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
  BOOL (*replace)(const wchar_t* from, const wchar_t* to);
  BOOL (*remove)(const wchar_t* path);  // DeleteFileW
};

// The words the POSIX writer gives on Linux (glibc's strerror) for a Win32 error, so that
// pramik-plot says "No such file or directory" or "Permission denied" on both systems.
std::string ReasonForSystemError(DWORD error);

#else

struct FileSystemCalls {
  int (*createTemporary)(char* pathTemplate);  // mkstemp
  ssize_t (*write)(int descriptor, const void* bytes, size_t count);
  int (*setPermissions)(int descriptor, mode_t mode);  // fchmod
  int (*syncData)(int descriptor);                     // fdatasync
  int (*close)(int descriptor);
  int (*rename)(const char* from, const char* to);
  int (*remove)(const char* path);  // unlink
};

#endif

// The calls of the running system.
const FileSystemCalls& SystemFileCalls();

// WriteFileReplacing (file_writer.h) through the given calls.
[[nodiscard]] std::optional<std::string> WriteFileReplacing(const std::string& path,
                                                            std::string_view content,
                                                            const FileSystemCalls& calls);

}  // namespace pramik
