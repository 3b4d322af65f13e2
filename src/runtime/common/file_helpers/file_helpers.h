#pragma once
// File-system helpers shared by the configuration stores and the readers of input files. The
// stores' errors name the operation, the path and the platform's reason, as in
// "open /home/u/.voreradadozo/config.json: Permission denied"; a file the user names that cannot
// be read or written reads "cannot read <path>: <reason>" or "cannot write <path>: <reason>".
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/errors/error.h"
#include "base/errors/result.h"

namespace runtime::common::file_helpers {

// True when the path names an existing file or directory; false on any failure to examine it.
bool FileExists(const std::string& path);

// "<operation> <path>: <strerror(errnum)>".
base::Error PathError(std::string_view operation, const std::string& path, int errnum);

// "cannot read <path>: <reason>" and "cannot write <path>: <reason>", for files the user names.
std::string CannotRead(std::string_view path, std::string_view reason);
std::string CannotWrite(std::string_view path, std::string_view reason);

// The largest input file (var file, JSON payload, template, state) read whole.
inline constexpr std::size_t kMaxInputFileSize = std::size_t{256} << 20;

// The whole content of an input file that the user names: only a regular file of at most
// `limit` bytes is read ("cannot read <path>: not a regular file", "cannot read <path>: larger
// than 256 MiB"), so that a device, a pipe or a huge file never ends in an endless read or an
// exhausted memory.
base::Result<std::string> ReadInputFile(const std::string& path,
                                        std::size_t limit = kMaxInputFileSize);

// Creates the directory and every missing ancestor with `mode`; existing ones are left alone.
base::Error MkdirAll(const std::string& path, unsigned mode);

// Replaces the content of `path` so that a reader, or a crash, never sees a partial file: the bytes
// go to a temporary file in the directory of the real file (a symbolic link is followed to its
// target), which takes the existing file's mode, owner and group (`new_mode` for a new file), is
// flushed to disk and then renamed over the target. A path that does not resolve (a link loop), a
// file the running user could not write in place and an owner that cannot be kept are errors,
// the file untouched. Temporary files left by killed saves of the same file (older than a minute
// and locked by no save) are removed. `before_rename`, when given, runs with the temporary file's
// path once it is written and flushed, just before the rename (tests put another save there).
base::Error WriteFileAtomically(const std::string& path, std::string_view bytes,
                                unsigned new_mode = 0600,
                                const std::function<void(const std::string&)>& before_rename = {});

struct FileOwner {
  uid_t uid;
  gid_t gid;
};

// Gives a replacement the owner and group of the file it replaces (`old`) where that differs from
// what the replacement was made with (`made`): another user's file goes back to its owner (as
// root) or is refused ("chown <path>: Operation not permitted"); the user's own file keeps its
// group where the user may set it and otherwise takes `user_group`. `change` sets the owner and
// group of the replacement (-1 keeps one) and returns 0 or the errno value.
base::Error KeepOwnerAndGroup(const std::string& path, FileOwner old, FileOwner made,
                              gid_t user_group, const std::function<int(uid_t, gid_t)>& change);

}  // namespace runtime::common::file_helpers
