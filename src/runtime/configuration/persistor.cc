#include "runtime/configuration/persistor.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/common/file_helpers/file_helpers.h"

namespace runtime::configuration {
namespace fh = common::file_helpers;

namespace {

std::string DirOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool DiskPersistor::Exists() const { return fh::FileExists(file_path_); }

base::Error DiskPersistor::Load(DataInterface& data) {
  if (auto err = fh::MkdirAll(DirOf(file_path_), 0700)) return err;
  auto bytes = fh::ReadFile(file_path_);
  if (!bytes.ok()) {
    // Only a file that is not there is made; any other failure (a link loop, a permission) is
    // reported and the path left alone.
    struct stat st {};
    if (::stat(file_path_.c_str(), &st) != 0 && errno == ENOENT) return Save(data);
    return bytes.error();
  }
  return data.Unmarshal(*bytes);
}

base::Error DiskPersistor::Save(const DataInterface& data) {
  auto bytes = data.Marshal();
  if (!bytes.ok()) return bytes.error();
  return fh::WriteFileAtomically(file_path_, *bytes, 0600);
}

}  // namespace runtime::configuration
