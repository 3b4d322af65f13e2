#pragma once
// Operation records for tests of the value utilities and paging: an input with a field of every
// form the utilities know, an element record, and a paged output with a truncation flag and two
// continuation tokens.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/time/times.h"
#include "objectstorage/arvex/arvexutil/type.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/internal/sdkio/io.h"

namespace support::objectstorage {

namespace arvexutil = ::objectstorage::arvexutil;

struct Entry {
  std::shared_ptr<std::string> Key;
  std::shared_ptr<std::int64_t> Size;
  std::shared_ptr<Entry> Next;

  static std::span<const arvexutil::Field> Fields();
};

struct ListInput final : ::objectstorage::request::Params {
  std::shared_ptr<std::string> Bucket;
  std::shared_ptr<std::string> Marker;
  std::shared_ptr<std::string> Token;
  std::shared_ptr<std::int64_t> MaxKeys;
  std::shared_ptr<bool> Fetch;
  std::shared_ptr<base::Time> Since;
  base::Time Created;
  std::string Name;
  std::int64_t Count = 0;
  std::shared_ptr<Entry> Start;
  std::optional<std::vector<std::string>> Tags;
  std::optional<std::vector<std::shared_ptr<Entry>>> Entries;
  std::optional<std::map<std::string, std::string>> Labels;
  std::optional<std::map<std::string, std::shared_ptr<Entry>>> Named;
  std::optional<std::vector<std::uint8_t>> Blob;
  ::objectstorage::sdkio::StreamPtr Body;
  std::shared_ptr<std::string> secret;  // private
  std::shared_ptr<std::string> NAME;    // differs from Name only in case

  static std::span<const arvexutil::Field> Fields();
  const arvexutil::Type& DescribedType() const override;
};

struct ListOutput final : arvexutil::Described {
  std::optional<std::vector<std::shared_ptr<Entry>>> Contents;
  std::shared_ptr<bool> IsTruncated;
  bool More = false;
  std::shared_ptr<std::string> NextMarker;
  std::shared_ptr<std::string> NextToken;
  std::string Plain;

  static std::span<const arvexutil::Field> Fields();
  const arvexutil::Type& DescribedType() const override;
};

inline std::shared_ptr<std::string> Text(std::string s) {
  return std::make_shared<std::string>(std::move(s));
}

}  // namespace support::objectstorage
