// The host's configuration files as read from disk: the core file config.json and the Cloud
// Foundry file. Loading either succeeds or fails with an error; a loaded document is saved as a
// text that loads again into the same document, and its raw map (what a raw save writes) is
// saved as a text that loads back to the same map.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "runtime/configuration/core_config/cf_config.h"
#include "runtime/configuration/core_config/core_store.h"

namespace {

namespace cc = runtime::configuration::core_config;

template <class Document>
void CheckDocument(const std::string& bytes) {
  Document first;
  base::Error err = first.Unmarshal(bytes);
  if (err) {
    fuzz::Check(!err.Message().empty(), "a load failure has a message");
    return;
  }
  base::Result<std::string> saved = first.Marshal();
  fuzz::Check(saved.ok(), "a loaded document saves");
  Document second;
  fuzz::Check(!second.Unmarshal(*saved), "a saved document loads");
  base::Result<std::string> again = second.Marshal();
  fuzz::Check(again.ok() && fuzz::SameJson(*again, *saved),
              "a saved document loads to the same document");

  // What a record save writes.
  Document changed = first;
  changed.PrepareRecordSave();
  fuzz::Check(changed.Marshal().ok(), "a loaded document saves after a record change");

  // The raw map is written indented.
  if (fuzz::NestingDepth(first.raw) > fuzz::kIndentedDepthLimit) return;
  cc::RawDocument raw(first.raw);
  base::Result<std::string> raw_saved = raw.Marshal();
  fuzz::Check(raw_saved.ok(), "the raw map of a loaded document saves");
  cc::RawMap reloaded;
  cc::RawDocument raw_again(reloaded);
  fuzz::Check(!raw_again.Unmarshal(*raw_saved), "a saved raw map loads");
  base::Result<std::string> raw_again_saved = raw_again.Marshal();
  fuzz::Check(raw_again_saved.ok() && fuzz::SameJson(*raw_again_saved, *raw_saved),
              "a saved raw map loads to the same map");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(fuzz::Bytes(data, size));
  CheckDocument<cc::CoreDocument>(bytes);
  CheckDocument<cc::CFConfigDocument>(bytes);
  return 0;
}
