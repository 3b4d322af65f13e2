#pragma once
// Every configuration store reads and writes its file through a persistor: one JSON document per
// file, loaded whole and saved whole.
#include <cstddef>
#include <string>

#include "base/errors/error.h"
#include "base/errors/result.h"

namespace runtime::configuration {

// What a persistor loads into and saves from.
class DataInterface {
 public:
  virtual ~DataInterface() = default;
  virtual base::Result<std::string> Marshal() const = 0;
  virtual base::Error Unmarshal(const std::string& bytes) = 0;
};

class Persistor {
 public:
  virtual ~Persistor() = default;
  virtual bool Exists() const = 0;
  virtual base::Error Load(DataInterface& data) = 0;
  virtual base::Error Save(const DataInterface& data) = 0;
};

// The largest configuration file read.
inline constexpr std::size_t kMaxConfigFileSize = std::size_t{64} << 20;

// The whole content of a configuration file. Only a regular file of at most `limit` bytes is read
// ("read <path>: not a regular file", "read <path>: larger than 64 MiB"); the file is opened
// without waiting, so a FIFO or a device never holds a start and never fills the memory.
base::Result<std::string> ReadConfigFile(const std::string& path,
                                         std::size_t limit = kMaxConfigFileSize);

class DiskPersistor : public Persistor {
 public:
  explicit DiskPersistor(std::string file_path) : file_path_(std::move(file_path)) {}

  bool Exists() const override;
  // Creates the file's directory (0700) and, when the file is missing, the file from the data as
  // it stands. An existing file that cannot be read or decoded is reported and never written; a
  // decoding error reads "<path>: <reason>".
  base::Error Load(DataInterface& data) override;
  // Replaces the file atomically with the data's document; a new file gets mode 0600, an existing
  // one keeps its mode.
  base::Error Save(const DataInterface& data) override;

  const std::string& file_path() const { return file_path_; }

 private:
  std::string file_path_;
};

}  // namespace runtime::configuration
