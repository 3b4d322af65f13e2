#include "runtime/configuration/persistor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "runtime/common/file_helpers/file_helpers.h"

namespace runtime::configuration {
namespace fh = common::file_helpers;

namespace {

std::string DirOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Closes the descriptor on every way out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { ::close(fd_); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

base::Error TooLarge(const std::string& path, std::size_t limit) {
  return base::Error::New("read " + path + ": larger than " + std::to_string(limit >> 20) + " MiB");
}

}  // namespace

base::Result<std::string> ReadConfigFile(const std::string& path, std::size_t limit) {
  // Opened without waiting, so that a FIFO with no writer cannot hold every start.
  int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (opened < 0) return fh::PathError("open", path, errno);
  FileDescriptor fd(opened);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fh::PathError("read", path, errno);
  if (S_ISDIR(st.st_mode)) return fh::PathError("read", path, EISDIR);
  if (!S_ISREG(st.st_mode)) return base::Error::New("read " + path + ": not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return TooLarge(path, limit);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  // The size is only a hint: a file that grows while it is read, or one that reports no size
  // (files of /proc), is still cut off at the limit.
  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fh::PathError("read", path, errno);
    }
    if (n == 0) return content;
    if (static_cast<std::size_t>(n) > limit - content.size()) return TooLarge(path, limit);
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

bool DiskPersistor::Exists() const { return fh::FileExists(file_path_); }

base::Error DiskPersistor::Load(DataInterface& data) {
  if (auto err = fh::MkdirAll(DirOf(file_path_), 0700)) return err;
  auto bytes = ReadConfigFile(file_path_);
  if (!bytes.ok()) {
    // Only a file that is not there is made; any other failure (a link loop, a permission) is
    // reported and the path left alone.
    struct stat st {};
    if (::stat(file_path_.c_str(), &st) != 0 && errno == ENOENT) return Save(data);
    return bytes.error();
  }
  // Two or three configuration files stand behind one run: the decoding error names the file.
  if (auto err = data.Unmarshal(*bytes)) return base::Error::New(file_path_ + ": " + err.Message());
  return {};
}

base::Error DiskPersistor::Save(const DataInterface& data) {
  auto bytes = data.Marshal();
  if (!bytes.ok()) return bytes.error();
  return fh::WriteFileAtomically(file_path_, *bytes, 0600);
}

}  // namespace runtime::configuration
