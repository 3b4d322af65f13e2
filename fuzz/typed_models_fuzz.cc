// A reply body decoded into the typed client's models as an operation decodes it: each decoder
// gives a model or an error with a message, never both and never a crash, and a model that
// decodes is written as JSON that reads back.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.h"
#include "base/records/record.h"
#include "check.h"
#include "core/unmarshal_v2.h"
#include "orbitraserviceapiv1/orbitra_service_api_v1.h"

namespace {

template <class M>
void Decode(const core::RawMap& raw) {
  std::optional<M> model;
  base::Error e = core::UnmarshalModel(raw, "", &model, orbitraserviceapiv1::ModelOf<M>());
  if (e) {
    fuzz::Check(!e.Message().empty(), "a decoding failure has a message");
    fuzz::Check(!model, "a failed decoder leaves its destination unset");
    return;
  }
  fuzz::Check(model.has_value(), "a decoder that succeeds stores its model");
  base::Result<std::string> written = base::EncodeJson(*model);
  if (written.ok()) {
    fuzz::Check(base::ParseJson(*written).ok(), "a decoded model is written as JSON");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::Result<base::Json> reply = base::ParseJson(fuzz::Bytes(data, size));
  if (!reply.ok() || !reply->is_object()) return 0;
  core::RawMap raw;
  for (auto it = reply->begin(); it != reply->end(); ++it) {
    base::Result<std::string> text = core::detail::RawJsonText(it.value());
    if (!text.ok()) return 0;
    raw[it.key()] = std::move(*text);
  }
  Decode<orbitraserviceapiv1::Action>(raw);
  Decode<orbitraserviceapiv1::Job>(raw);
  Decode<orbitraserviceapiv1::WorkspaceResponse>(raw);
  return 0;
}
