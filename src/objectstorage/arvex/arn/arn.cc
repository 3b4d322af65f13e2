/*
 * Converts resource names between text and the five-field struct, with `String` writing back the
 * colons that `Parse` splits on. Parsing checks the prefix first, so section 0 needs no later
 * test.
 */
#include "objectstorage/arvex/arn/arn.h"

#include <array>

namespace objectstorage::arn {

namespace {

constexpr std::string_view kPrefix = "arn:";

}  // namespace

std::string ARN::String() const {
  return std::string(kPrefix) + Partition + ":" + Service + ":" + Region + ":" + AccountID + ":" +
         Resource;
}

bool IsARN(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }

Parsed Parse(std::string_view text) {
  if (!IsARN(text)) return {{}, arvexerr::NewPlain("arn: the text does not begin with \"arn:\"")};
  std::array<std::string, arnSections> sections;
  size_t start = 0;
  for (int i = 0; i < arnSections; ++i) {
    // The last section keeps whatever colons it holds.
    size_t colon = i + 1 == arnSections ? std::string_view::npos : text.find(':', start);
    // Only a missing separator fails; empty sections pass, so "arn:::::" gives five empty fields.
    if (colon == std::string_view::npos && i + 1 < arnSections) {
      return {{}, arvexerr::NewPlain("arn: fewer than six colon-separated sections")};
    }
    // On the last round the count is far past the end and `substr` stops at the text's end:
    // "arn:a:b:c:d:e:f" gives the resource "e:f".
    sections[i] = std::string(text.substr(start, colon - start));
    start = colon + 1;
  }
  return {{sections[sectionPartition], sections[sectionService], sections[sectionRegion],
           sections[sectionAccountID], sections[sectionResource]},
          nullptr};
}

}  // namespace objectstorage::arn
