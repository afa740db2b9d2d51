// The system calls the file writer makes, as one table: the real ones by default, so that a test
// can put a failing one in the place of any of them and reach every failure branch of the writer,
// which a real disk reaches only when it is full or broken.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace pramik {

struct FileSystemCalls {
  int (*createTemporary)(char* pathTemplate);  // mkstemp
  ssize_t (*write)(int descriptor, const void* bytes, size_t count);
  int (*setPermissions)(int descriptor, mode_t mode);  // fchmod
  int (*syncData)(int descriptor);                     // fdatasync
  int (*close)(int descriptor);
  int (*rename)(const char* from, const char* to);
  int (*remove)(const char* path);  // unlink
};

// The calls of the running system.
const FileSystemCalls& SystemFileCalls();

// WriteFileReplacing (file_writer.h) through the given calls.
[[nodiscard]] std::optional<std::string> WriteFileReplacing(const std::string& path,
                                                            std::string_view content,
                                                            const FileSystemCalls& calls);

}  // namespace pramik
