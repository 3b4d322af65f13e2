#pragma once
// Resource names: "arn:" and five colon-separated sections, the partition, the service, the
// region, the account id and the resource. The resource is everything after the account id, its
// own colons included.
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "objectstorage/arvex/arvexerr/errors.h"

namespace objectstorage::arn {

// The sections of the text form; section 0 is the word "arn".
inline constexpr int sectionPartition = 1;
inline constexpr int sectionService = 2;
inline constexpr int sectionRegion = 3;
inline constexpr int sectionAccountID = 4;
inline constexpr int sectionResource = 5;
inline constexpr int arnSections = 6;

struct ARN {
  std::string Partition;
  std::string Service;
  std::string Region;
  std::string AccountID;
  std::string Resource;

  // arn:{Partition}:{Service}:{Region}:{AccountID}:{Resource}
  std::string String() const;
};

// The error is a plain one saying what is wrong with the text.
using Parsed = base::Result<ARN, arvexerr::Err>;

// Reads the text form. A text that does not begin with "arn:" or has fewer than six sections
// fails.
Parsed Parse(std::string_view text);

// Whether the text begins with "arn:", that is, is meant as a resource name.
bool IsARN(std::string_view text);

}  // namespace objectstorage::arn
