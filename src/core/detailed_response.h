#pragma once
// What one HTTP exchange of the request core gave: status, headers, the decoded result and the
// raw body.
#include <any>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "base/json/json.h"
#include "core/http.h"

namespace core {

// The bytes of a body, as `Result` holds a body that was not decoded (a text is a std::string).
struct Bytes {
  std::string data;
  bool operator==(const Bytes&) const = default;
};

// A JSON object with each value's raw JSON text. A value read from JSON is never empty (null is
// the text "null"); an empty text stands for an absent raw value.
using RawMap = std::map<std::string, std::string, std::less<>>;

struct DetailedResponse {
  int StatusCode = 0;
  core::Header Headers;
  // The decoded reply (base::Json, RawMap, std::string, Bytes, the body stream as
  // std::shared_ptr<std::istream>), the model an operation put there, or the base::Json object of
  // an error body. Empty when nothing was decoded.
  std::any Result;
  std::optional<std::string> RawResult;  // the body, when it was not decoded into Result

  int GetStatusCode() const { return StatusCode; }
  const core::Header& GetHeaders() const { return Headers; }
  const std::any& GetResult() const { return Result; }
  // The JSON object of Result, when Result is one.
  std::optional<base::Json> GetResultAsMap() const;
  const std::optional<std::string>& GetRawResult() const { return RawResult; }
  // The response as JSON indented by four spaces and a line break, or
  // "Error marshalling DetailedResponse instance: <reason>".
  std::string String() const;
};

}  // namespace core
