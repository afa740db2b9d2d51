#include "files/file_writer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_system_calls.h"

namespace pramik {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// Where the bytes finally go: the file a symbolic link points to, or path itself.
std::string Destination(const std::string& path) {
  struct stat link {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
      std::string target(resolved);
      std::free(resolved);
      return target;
    }
  }
  return path;
}

mode_t PermissionsFor(const std::string& destination) {
  struct stat existing {};
  if (stat(destination.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);  // one thread: reading the mask this way disturbs nobody
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(const FileSystemCalls& calls, int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = calls.write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

const FileSystemCalls& SystemFileCalls() {
  static const FileSystemCalls calls{.createTemporary = ::mkstemp,
                                     .write = ::write,
                                     .setPermissions = ::fchmod,
                                     .syncData = ::fdatasync,
                                     .close = ::close,
                                     .rename = std::rename,
                                     .remove = ::unlink};
  return calls;
}

std::optional<std::string> WriteFileReplacing(const std::string& path, std::string_view content) {
  return WriteFileReplacing(path, content, SystemFileCalls());
}

std::optional<std::string> WriteFileReplacing(const std::string& path, std::string_view content,
                                              const FileSystemCalls& calls) {
  const std::string destination = Destination(path);
  const std::size_t slash = destination.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  std::string temporaryName = folder + "." + name + ".XXXXXX";
  std::vector<char> temporary(temporaryName.begin(), temporaryName.end());
  temporary.push_back('\0');

  const int descriptor = calls.createTemporary(temporary.data());
  if (descriptor < 0) return Reason(errno);
  int error = 0;
  // The data reaches the disk before the rename, so a crash never leaves an empty or partial
  // file under the name. A file system that cannot sync at all (EINVAL) is written anyway.
  if (!WriteAll(calls, descriptor, content) ||
      calls.setPermissions(descriptor, PermissionsFor(destination)) != 0 ||
      (calls.syncData(descriptor) != 0 && errno != EINVAL)) {
    error = errno;
  }
  if (calls.close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && calls.rename(temporary.data(), destination.c_str()) != 0) error = errno;
  if (error != 0) {
    calls.remove(temporary.data());
    return Reason(error);
  }
  return std::nullopt;
}

}  // namespace pramik
