/*
 * Opens a path, checks that the descriptor is a regular file, then reads it in chunks until the
 * end. Each failure closes what was opened and comes back as text, with "" for success.
 */
#include "platform/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ts {

namespace {

std::string OpenError(int error) {
  if (error == ENOENT) return kMissingDataFile;
  return std::string(kMissingDataFile) + ": " + std::strerror(error);
}

std::string NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode) || S_ISSOCK(mode)) return "it is a pipe or a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

}  // namespace

std::string ReadDataFile(const std::string& path, std::string& text) {
  // Non-blocking, so a pipe with no writer is refused rather than waited on forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return OpenError(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return OpenError(error);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return NotAFile(st.st_mode);
  }
  std::string bytes;
  // The size only saves regrowth; the loop below reads to the real end, even if the file has
  // changed length since.
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return std::string("cannot read the file: ") + std::strerror(error);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // Handed over only after a complete read, so a failure leaves the caller's text as it was.
  text = std::move(bytes);
  return "";
}

}  // namespace ts
