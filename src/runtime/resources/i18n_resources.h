#pragma once
// The runtime's embedded message catalogues, gzip-compressed in the program and named
// "i18n/resources/<locale>.all.json", each also as its table of messages.
#include <string>
#include <string_view>
#include <vector>

#include "base/catalog/catalog.h"
#include "base/errors/result.h"

namespace runtime::resources {

// The decompressed content of an asset; "\" in the name counts as "/".
base::Result<std::string> Asset(std::string_view name);
std::vector<std::string> AssetNames();
// The messages of a catalogue asset; "\" in the name counts as "/".
base::Result<base::CatalogueMessages> AssetMessages(std::string_view name);

}  // namespace runtime::resources
