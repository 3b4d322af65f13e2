#pragma once
// What the fuzz targets share: a failed property stops the run with its name (libFuzzer keeps
// the input as a crash artifact), and the round trip that every decoded record must survive.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/record.h"

namespace fuzz {

inline void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Decodes `bytes` into a fresh T. A failure is an error value with a message; a record that
// decodes is written in the compact form, that text decodes without error into a fresh T, and
// the second record is written as the same text. The indented form holds the same JSON.
template <class T>
void CheckRecordRoundTrip(std::string_view bytes) {
  T first{};
  base::Error err = base::DecodeJson(bytes, first);
  if (err) {
    Check(!err.Message().empty(), "a decoding failure has a message");
    // What was filled before the failure is still a record that can be written.
    (void)base::EncodeJson(first);
    return;
  }
  base::Result<std::string> encoded = base::EncodeJson(first);
  Check(encoded.ok(), "a decoded record encodes");
  T second{};
  Check(!base::DecodeJson(*encoded, second), "the encoding of a decoded record decodes");
  base::Result<std::string> again = base::EncodeJson(second);
  Check(again.ok() && *again == *encoded, "a decoded record re-encodes to the same text");

  base::Result<std::string> pretty = base::EncodeJson(first, base::JsonStyle::Pretty());
  Check(pretty.ok(), "a decoded record encodes indented");
  base::Result<base::Json> compact_value = base::ParseJson(*encoded);
  base::Result<base::Json> pretty_value = base::ParseJson(*pretty);
  Check(compact_value.ok() && pretty_value.ok() && *compact_value == *pretty_value,
        "the compact and the indented encoding hold the same JSON");
}

}  // namespace fuzz
