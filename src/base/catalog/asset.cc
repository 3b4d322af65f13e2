/*
 * Looks up gzip-compressed files in a caller's table by name and returns either their decompressed
 * bytes or their ready-made messages. Both requests share one name search, and only the content
 * path goes on to inflate, so asking for messages costs no zlib work. Nothing is cached: each
 * request for content inflates it again.
 */
#include "base/catalog/asset.h"

#include <zlib.h>

#include <algorithm>

#include "base/format/format.h"

namespace base {
namespace {

// The reason text of a failed inflate: zlib's own message where it gives one.
std::string InflateReason(const z_stream& stream, int rc) {
  if (stream.msg != nullptr) return stream.msg;
  switch (rc) {
    case Z_MEM_ERROR:
      return "out of memory";
    case Z_BUF_ERROR:
      return "unexpected end of data";
    default:
      return "invalid compressed data";
  }
}

// The asset of the name with every "\" read as "/"; null for none.
const EmbeddedAsset* Find(AssetTable table, std::string_view name) {
  std::string key(name);
  std::replace(key.begin(), key.end(), '\\', '/');
  auto found = std::find_if(table.begin(), table.end(),
                            [&](const EmbeddedAsset& asset) { return asset.name == key; });
  // The pointer leads into the storage behind the span, so it stays good after the span parameter
  // is gone.
  return found == table.end() ? nullptr : &*found;
}

Error NotFound(std::string_view name) {
  return Error::New("Asset " + std::string(name) + " not found");
}

}  // namespace

Result<std::string> Gunzip(std::string_view compressed) {
  if (compressed.empty()) return Error::New("unexpected end of data");
  std::string out;
  z_stream stream{};
  // 15 window bits plus 16: a gzip wrapper only.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return Error::New("cannot start decompression");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  char buffer[16384];
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    int rc = inflate(&stream, Z_NO_FLUSH);
    // Output is taken before the return code is looked at, because the call that ends a member can
    // deliver bytes too: 20000 bytes of content arrive as 16384 and then 3616.
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (rc == Z_STREAM_END) {
      // The reset leaves next_in and avail_in alone, so decoding goes on right behind the trailer.
      // Bytes there that do not start a gzip member fail the whole call.
      if (stream.avail_in == 0) break;
      // Another gzip member follows.
      if (inflateReset(&stream) != Z_OK)
        rc = Z_STREAM_ERROR;
      else
        continue;
    }
    // Truncated input cannot loop here: once no progress is possible, inflate answers Z_BUF_ERROR
    // instead of Z_OK.
    if (rc == Z_OK) continue;
    std::string reason = InflateReason(stream, rc);
    inflateEnd(&stream);
    return Error::New(reason);
  }
  inflateEnd(&stream);
  return out;
}

Result<std::string> Asset(AssetTable table, std::string_view name) {
  const EmbeddedAsset* found = Find(table, name);
  if (found == nullptr) return NotFound(name);
  auto content = Gunzip(found->compressed);
  if (!content.ok()) {
    std::string inner = "Read " + QuoteText(found->name) + ": " + content.error().Message();
    return Error::New("Asset " + std::string(name) + " can't read by error: " + inner);
  }
  return std::move(content).value();
}

Result<CatalogueMessages> AssetMessages(AssetTable table, std::string_view name) {
  const EmbeddedAsset* found = Find(table, name);
  if (found == nullptr) return NotFound(name);
  return found->messages;
}

std::vector<std::string> AssetNames(AssetTable table) {
  std::vector<std::string> names;
  for (const auto& asset : table) names.emplace_back(asset.name);
  return names;
}

}  // namespace base
