#include "runtime/common/file_helpers/file_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace runtime::common::file_helpers {
namespace {

// Follows symbolic links (also a chain of them) to the path that a write would really change. A
// dangling link resolves to its target's path, so the target is created; a loop, or a chain too
// long to follow, is an error.
base::Result<std::string> ResolveLinks(const std::string& original) {
  std::string path = original;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      return PathError("open", original, errno);
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (n < 0) return PathError("open", original, errno);
    std::string target(buffer.data(), static_cast<size_t>(n));
    if (!target.empty() && target[0] != '/') {
      auto slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return PathError("open", original, ELOOP);
}

// Temporary files are named after the file they replace: ".config.json.tmp-XXXXXX".
std::string TempPrefix(const std::string& target) {
  auto slash = target.rfind('/');
  return "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".tmp-";
}

// A temporary file younger than this may belong to a save that is still running.
constexpr time_t kStaleTempFileSeconds = 60;

// Removes the temporary files of earlier saves of `target` that were killed before their rename.
// A save in progress holds a lock on its temporary file until it is renamed, and a file younger
// than a minute is left alone as well, so one command's sweep never removes another's file.
void RemoveStaleTempFiles(const std::string& dir, const std::string& target,
                          const std::string& own) {
  const std::string prefix = TempPrefix(target);
  const time_t now = ::time(nullptr);
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string path = dir + "/" + name;
    if (path == own) continue;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        now - st.st_mtime >= kStaleTempFileSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  }
  ::closedir(listing);
}

std::string DirOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

base::Error PathError(std::string_view operation, const std::string& path, int errnum) {
  return base::Error::New(std::string(operation) + " " + path + ": " + std::strerror(errnum));
}

std::string CannotRead(std::string_view path, std::string_view reason) {
  std::string text = "cannot read ";
  return text.append(path).append(": ").append(reason);
}

std::string CannotWrite(std::string_view path, std::string_view reason) {
  std::string text = "cannot write ";
  return text.append(path).append(": ").append(reason);
}

namespace {

std::string TooLarge(std::size_t limit) {
  return "larger than " + std::to_string(limit >> 20) + " MiB";
}

// Reads what is left of an open file, at most `limit` bytes; closes it.
base::Result<std::string> ReadOpenFile(int fd, const std::string& path, std::size_t limit) {
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return base::Error::New(CannotRead(path, std::strerror(err)));
    }
    if (n == 0) break;
    if (content.size() + static_cast<size_t>(n) > limit) {
      ::close(fd);
      return base::Error::New(CannotRead(path, TooLarge(limit)));
    }
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

}  // namespace

base::Result<std::string> ReadInputFile(const std::string& path, std::size_t limit) {
  // Opened without waiting, so that a pipe with no writer cannot hold the command.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return base::Error::New(CannotRead(path, std::strerror(errno)));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return base::Error::New(CannotRead(path, std::strerror(err)));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return base::Error::New(CannotRead(path, "not a regular file"));
  }
  if (static_cast<std::uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    return base::Error::New(CannotRead(path, TooLarge(limit)));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return ReadOpenFile(fd, path, limit);
}

base::Error MkdirAll(const std::string& path, unsigned mode) {
  if (path.empty()) return {};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return PathError("mkdir", path, ENOTDIR);
  }
  std::string parent = DirOf(path);
  if (parent != path && parent != "." && parent != "/") {
    if (auto err = MkdirAll(parent, mode)) return err;
  }
  if (::mkdir(path.c_str(), mode) != 0) {
    int err = errno;
    if (err == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return PathError("mkdir", path, err);
  }
  return {};
}

base::Error KeepOwnerAndGroup(const std::string& path, FileOwner old, FileOwner made,
                              gid_t user_group, const std::function<int(uid_t, gid_t)>& change) {
  if (made.uid != old.uid) {
    // Another user's file: root gives the replacement back to its owner; anyone else is refused,
    // so a file is never taken from its owner.
    if (int err = change(old.uid, old.gid)) return PathError("chown", path, err);
    return {};
  }
  if (made.gid == old.gid) return {};
  int err = change(static_cast<uid_t>(-1), old.gid);
  if (err == 0) return {};
  // The user's own file in a group the user is not a member of (one set by an administrator):
  // the replacement stays the user's and takes the user's group, which the user may always set.
  if (err != EPERM) return PathError("chown", path, err);
  if (made.gid == user_group) return {};
  if (int again = change(static_cast<uid_t>(-1), user_group)) {
    return PathError("chown", path, again);
  }
  return {};
}

base::Error WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned new_mode,
                                const std::function<void(const std::string&)>& before_rename) {
  auto resolved = ResolveLinks(path);
  if (!resolved.ok()) return resolved.error();
  const std::string target = *resolved;
  mode_t mode = static_cast<mode_t>(new_mode);
  struct stat st {};
  bool exists = false;
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return PathError("open", path, EISDIR);
    // A file that its user could not write in place is not replaced behind their back.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return PathError("open", path, errno);
    }
    mode = st.st_mode & 07777;
    exists = true;
  } else if (errno != ENOENT) {
    return PathError("open", path, errno);
  }
  const std::string dir = DirOf(target);
  auto slash = target.rfind('/');
  std::string temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                     TempPrefix(target) + "XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return PathError("open", path, errno);
  temp.assign(name.data());
  // Marks the file as in use: the lock is held until the file has been renamed, so the sweep of
  // a save running beside this one leaves it alone.
  ::flock(fd, LOCK_EX);
  auto discard = [&](base::Error err) {
    ::unlink(temp.c_str());
    ::close(fd);
    return err;
  };
  auto fail = [&](const char* operation, int err) {
    return discard(PathError(operation, path, err));
  };
  // The replacement keeps the owner and group of the file it replaces, so that a save run by
  // another user (root through sudo) does not take the file away from its owner.
  struct stat made {};
  if (::fstat(fd, &made) != 0) return fail("stat", errno);
  if (exists) {
    auto change = [fd](uid_t uid, gid_t gid) { return ::fchown(fd, uid, gid) == 0 ? 0 : errno; };
    if (auto err = KeepOwnerAndGroup(path, {st.st_uid, st.st_gid}, {made.st_uid, made.st_gid},
                                     ::getegid(), change)) {
      return discard(err);
    }
  }
  if (::fchmod(fd, mode) != 0) return fail("chmod", errno);
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("sync", errno);
  if (before_rename) before_rename(temp);
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename", errno);
  // The data is on disk (fsync above); closing now only releases the lock.
  ::close(fd);
  // Make the rename itself durable.
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  RemoveStaleTempFiles(dir, target, temp);
  return {};
}

}  // namespace runtime::common::file_helpers
