#pragma once
// Files embedded in the program at build time, gzip-compressed; a catalogue file also as its table
// of messages, so that choosing a catalogue decompresses and parses nothing.
//
// The build function `orbitra_embed_assets(TARGET t NAME N DIR d PREFIX p)` (cmake/orbitra.cmake)
// compresses every `*.all.json` in folder d into a table named N, each asset named p followed by
// the file name, and generates the header "assets/N.h" declaring `base::AssetTable assets::N();`.
// The tables are constant data: nothing of them is built at start-up.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/catalog/catalog.h"
#include "base/errors/result.h"

namespace base {

struct EmbeddedAsset {
  std::string_view name;        // e.g. "i18n/resources/en_US.all.json"
  std::string_view compressed;  // the gzip stream
  CatalogueMessages messages;   // a catalogue file's messages in force (see ParseCatalogue)
};

using AssetTable = std::span<const EmbeddedAsset>;

// Decompresses one gzip stream (members following the first are read too). The error carries the
// reason only.
Result<std::string> Gunzip(std::string_view compressed);

// The decompressed content of the asset `name` of `table`. Every "\" in the name is first turned
// into "/". Errors: "Asset <name> not found" and, for damaged data, "Asset <name> can't read by
// error: Read <quoted found name>: <reason>" (outer name as passed in).
Result<std::string> Asset(AssetTable table, std::string_view name);

// The messages of the catalogue asset `name` of `table` ("\" read as "/"). Error: "Asset <name>
// not found".
Result<CatalogueMessages> AssetMessages(AssetTable table, std::string_view name);

// The names of all assets of the table, in table order.
std::vector<std::string> AssetNames(AssetTable table);

}  // namespace base
