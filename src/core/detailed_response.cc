/*
 * Turns a finished response into text and gives typed access to its result. The result is held in
 * a std::any, so both paths find out what it holds by asking for one concrete type after another.
 * String writes the four members in a fixed order through one JSON writer and returns an error
 * text in place of the JSON when a part cannot be written.
 */
#include "core/detailed_response.h"

#include "base/json/json_writer.h"
#include "base/strings/encoding.h"

namespace core {
namespace {

// Writes a result of the kinds `Request` stores; false for a kind without a JSON form.
bool WriteResult(base::JsonWriter& out, const std::any& result) {
  if (!result.has_value()) {
    out.Null();
  } else if (const auto* json = std::any_cast<base::Json>(&result)) {
    // any_cast matches the exact stored type, so a body stream or a model falls through to the
    // last branch and gives false.
    out.Value(*json);
  } else if (const auto* text = std::any_cast<std::string>(&result)) {
    out.String(*text);
  } else if (const auto* bytes = std::any_cast<Bytes>(&result)) {
    out.String(base::Base64Encode(bytes->data));
  } else if (const auto* raw = std::any_cast<RawMap>(&result)) {
    out.BeginObject();
    for (const auto& [key, value] : *raw) {
      out.Key(key);
      // A key must be followed by a value, so an absent raw value is written as null.
      if (value.empty()) {
        out.Null();
      } else {
        out.Raw(value);
      }
    }
    out.EndObject();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<base::Json> DetailedResponse::GetResultAsMap() const {
  const auto* json = std::any_cast<base::Json>(&Result);
  // The pointer form of any_cast gives null, not an exception, for an empty or differently typed
  // result.
  if (json == nullptr || !json->is_object()) return std::nullopt;
  return *json;
}

std::string DetailedResponse::String() const {
  base::JsonWriter out(base::JsonStyle{"", "    ", true, true});
  out.BeginObject();
  out.Key("StatusCode").Int(StatusCode);
  out.Key("Headers").BeginObject();
  for (const auto& [name, values] : Headers) {
    out.Key(name).BeginArray();
    for (const std::string& value : values) out.String(value);
    out.EndArray();
  }
  out.EndObject();
  out.Key("Result");
  if (!WriteResult(out, Result)) {
    // What the writer holds so far is dropped, so no half-written JSON gets out.
    return "Error marshalling DetailedResponse instance: the result has no JSON form";
  }
  out.Key("RawResult");
  if (RawResult) {
    out.String(base::Base64Encode(*RawResult));
  } else {
    out.Null();
  }
  out.EndObject();
  if (!out.ok()) return "Error marshalling DetailedResponse instance: " + out.error().Message();
  return out.Take() + "\n";
}

}  // namespace core
