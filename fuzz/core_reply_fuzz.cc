// A reply body as the request core reads it: the message of a failed reply is always one of the
// body's texts or a reason phrase, and a body read as a raw map decodes into a model without
// crashing, every property either read or refused with an error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "check.h"
#include "core/base_service.h"
#include "core/unmarshal_v2.h"

namespace {

// Stands in for a service model, with one property for each kind of value decoded here: text,
// integer, date-time and bytes. The optionals keep a property that was never set apart from an
// empty or zero one.
struct Item {
  std::optional<std::string> Name;
  std::optional<std::int64_t> Count;
  std::optional<core::DateTime> When;
  std::optional<std::string> Bytes;
};

// Fills a local item and assigns it only after all four reads succeed, so the first error returns
// with the result untouched and never half filled.
base::Error DecodeItem(const core::RawMap& m, std::optional<Item>& result) {
  Item item;
  if (base::Error e = core::UnmarshalPrimitive(m, "name", &item.Name)) return e;
  if (base::Error e = core::UnmarshalPrimitive(m, "count", &item.Count)) return e;
  if (base::Error e = core::UnmarshalPrimitive(m, "when", &item.When)) return e;
  if (base::Error e = core::UnmarshalBytes(m, "bytes", &item.Bytes)) return e;
  result = item;
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(fuzz::Bytes(data, size));
  base::Result<base::Json> first = base::ParseFirstJson(body);
  if (first.ok() && first->is_object()) {
    const std::string message = core::GetErrorMessage(*first, 503);
    bool from_body = false;
    // A match under any of these keys is enough; which key takes precedence is not checked.
    for (const char* key : {"error", "message", "errorMessage"}) {
      auto it = first->find(key);
      if (it != first->end() && it->is_string() && it->get<std::string>() == message) {
        from_body = true;
      }
    }
    // Only the first element counts: for {"errors":[{"message":"a"},{"message":"b"}]} the text "a"
    // is accepted from here and "b" is not.
    auto errors = first->find("errors");
    if (errors != first->end() && errors->is_array() && !errors->empty() &&
        errors->front().is_object()) {
      auto m = errors->front().find("message");
      from_body = from_body || (m != errors->front().end() && m->is_string() &&
                                m->get<std::string>() == message);
    }
    // The status passed above is fixed at 503, so this is the one reason phrase to expect.
    fuzz::Check(from_body || message.empty() || message == "Service Unavailable",
                "an error message comes from the body or is the reason phrase");
  }
  core::RawMap raw;
  if (first.ok() && first->is_object()) {
    for (auto it = first->begin(); it != first->end(); ++it) {
      // Each member is turned back into JSON text under its key, so {"count":3} gives the entry
      // "count" with the text 3.
      raw[it.key()] = *base::WriteJson(it.value());
    }
    const core::Model<Item> model{"fuzz.Item", DecodeItem};
    // The errors are dropped on purpose, since refusing a shape is a valid outcome; the four calls
    // only have to return.
    std::optional<Item> one;
    (void)core::UnmarshalModel(std::any(raw), "", &one, model);
    std::optional<std::vector<Item>> list;
    (void)core::UnmarshalModel(std::any(raw), "items", &list, model);
    std::optional<std::map<std::string, Item>> map;
    (void)core::UnmarshalModel(std::any(raw), "map", &map, model);
    std::optional<std::map<std::string, std::vector<Item>>> lists;
    (void)core::UnmarshalModel(std::any(raw), "lists", &lists, model);
  }
  return 0;
}
