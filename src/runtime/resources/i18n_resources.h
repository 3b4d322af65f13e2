#pragma once
// The runtime's embedded message catalogues, gzip-compressed in the program and named
// "i18n/resources/<locale>.all.json".
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace runtime::resources {

// The decompressed content of an asset; "\" in the name counts as "/".
base::Result<std::string> Asset(std::string_view name);
std::vector<std::string> AssetNames();

}  // namespace runtime::resources
