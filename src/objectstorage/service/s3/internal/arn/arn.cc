#include "objectstorage/service/s3/internal/arn/arn.h"

namespace objectstorage::s3::arn {

// Sorts a resource name into an access point or a catch-all resource; only text that the general
// parser rejects is an error, so callers must check the type they get.
ParsedResource ParseResource(std::string_view text) {
  ::objectstorage::arn::Parsed parsed = ::objectstorage::arn::Parse(text);
  if (!parsed.ok()) return parsed.error();
  const std::string& resource = parsed->Resource;
  constexpr std::string_view kType = "accesspoint";
  // "accesspoint/" has 12 characters, not more than 11 + 1, so an empty name falls through to
  // otherResource.
  if (resource.size() > kType.size() + 1 && resource.compare(0, kType.size(), kType) == 0 &&
      (resource[kType.size()] == '/' || resource[kType.size()] == ':')) {
    // Copied out first, because resource refers into parsed, which the next line moves from.
    std::string name = resource.substr(kType.size() + 1);
    return {std::make_shared<AccessPointARN>(std::move(parsed).value(), std::move(name)), nullptr};
  }
  return {std::make_shared<otherResource>(std::move(parsed).value()), nullptr};
}

}  // namespace objectstorage::s3::arn
