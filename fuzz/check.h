#pragma once
// What the fuzz targets share: a failed property stops the run with its name (libFuzzer keeps
// the input as a crash artifact), and the round trip that every decoded record must survive.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/records/record.h"
#include "base/records/record_parallel.h"
#include "base/threads/thread_pool.h"
#include "runtime/common/rest/rest.h"

namespace fuzz {

inline void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Whether two JSON texts hold the same value. A double -0 is written "-0", which reads back as
// the integer 0 (the reader keeps integer literals as integers) and is then written "0": the
// texts differ, the value does not.
inline bool SameJson(std::string_view a, std::string_view b) {
  if (a == b) return true;
  base::Result<base::Json> va = base::ParseJson(a);
  base::Result<base::Json> vb = base::ParseJson(b);
  return va.ok() && vb.ok() && *va == *vb;
}

// How deeply arrays and objects nest in a value (a scalar is 0), walked without recursion.
inline size_t NestingDepth(const base::Json& value) {
  size_t deepest = 0;
  std::vector<std::pair<const base::Json*, size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [json, depth] = pending.back();
    pending.pop_back();
    if (!json->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *json) pending.push_back({&child, depth + 1});
  }
  return deepest;
}

// Every line of an indented text is indented by its depth, so a value nested d deep takes about
// d * d bytes written indented (the reader accepts 10000 levels: hundreds of megabytes). Deeper
// values are checked in the compact form only, which keeps every input within the time limit.
inline constexpr size_t kIndentedDepthLimit = 500;

// A free value written from its text is the value parsed from that text written, in the compact
// and the indented form; text that is not JSON is written as null with an error.
inline void CheckValueText(std::string_view bytes) {
  base::Result<base::Json> tree = base::ParseJson(bytes);
  for (const base::JsonStyle& style : {base::JsonStyle::Compact(), base::JsonStyle::Pretty()}) {
    base::JsonWriter from_text(style);
    from_text.ValueText(bytes);
    if (!tree.ok()) {
      Check(!from_text.ok() && from_text.text() == "null", "text that is not JSON writes null");
      return;
    }
    base::JsonWriter from_tree(style);
    from_tree.Value(*tree);
    Check(from_text.ok() == from_tree.ok() && from_text.text() == from_tree.text(),
          "a value written from its text is the parsed value written");
  }
}

// The texts of a list of objects are written by one writer, each after the ones before. The bytes
// up to the first line feed are given twice, so that a flat object's keys are kept, and the rest
// after them: written from their texts, they are the parsed values written.
inline void CheckValueTextsInTurn(std::string_view bytes) {
  const std::size_t feed = bytes.find('\n');
  if (feed == std::string_view::npos) return;
  const std::string_view first = bytes.substr(0, feed);
  const std::string_view then = bytes.substr(feed + 1);
  base::Result<base::Json> first_tree = base::ParseJson(first);
  if (!first_tree.ok()) return;
  base::Result<base::Json> then_tree = base::ParseJson(then);
  for (const base::JsonStyle& style : {base::JsonStyle::Compact(), base::JsonStyle::Pretty()}) {
    base::JsonWriter from_text(style);
    from_text.BeginArray().ValueText(first).ValueText(first).ValueText(then).EndArray();
    base::JsonWriter from_tree(style);
    from_tree.BeginArray().Value(*first_tree).Value(*first_tree);
    then_tree.ok() ? from_tree.Value(*then_tree) : from_tree.Null();
    from_tree.EndArray();
    Check(from_text.ok() == then_tree.ok() && from_text.text() == from_tree.text(),
          "values written from their texts one after another are the parsed values written");
  }
}

// Long lists are read in parallel. Read so (every list of two items or more shared out over two
// threads), `bytes` gives the same record and the same failure as read on one thread.
template <class T>
void CheckReadInParallel(std::string_view bytes, const T& on_one_thread, const base::Error& err) {
  base::detail::SetParallelReadBytesForTest(1);
  base::SetParallelWidthForTest(2);
  T in_parallel{};
  const base::Error parallel_err = base::DecodeJson(bytes, in_parallel);
  base::detail::SetParallelReadBytesForTest(0);
  base::SetParallelWidthForTest(0);
  Check(parallel_err.Message() == err.Message(),
        "a list read in parallel fails as read on one thread");
  base::Result<std::string> a = base::EncodeJson(on_one_thread);
  base::Result<std::string> b = base::EncodeJson(in_parallel);
  Check(a.ok() == b.ok() && (!a.ok() || *a == *b), "a list read in parallel gives the same record");
}

// Decoded in place into a value read before (DecodeOptions::in_place, and a reply body taken so),
// `bytes` gives the same record and the same failure as read into a fresh T. The values decoded
// into: one that
// this very input filled (the same shape), and what the input before it left (another shape; an
// input that fails here alone may need the one run before it to fail again).
template <class T>
void CheckReplacingRead(std::string_view bytes, const T& fresh, const base::Error& err) {
  static T previous{};
  T same = fresh;
  const base::Result<std::string> want = base::EncodeJson(fresh);
  for (T* value : {&same, &previous}) {
    const base::Error e = base::DecodeJson(bytes, *value, {.in_place = true});
    Check(e.Message() == err.Message(), "a value decoded in place fails as a fresh one");
    const base::Result<std::string> got = base::EncodeJson(*value);
    Check(want.ok() == got.ok() && (!want.ok() || *want == *got),
          "a value decoded in place ends as a fresh one");
  }
  if (err) return;
  Check(!runtime::common::rest::Destination::Replacing(&previous).Take(std::string(bytes), true),
        "a record that decodes is taken from a reply body into a value read before");
  const base::Result<std::string> replied = base::EncodeJson(previous);
  Check(replied.ok() == want.ok() && (!want.ok() || *replied == *want),
        "a reply body decoded in place gives the same record as decoding");
}

// Read with a selection (`keep`: the members it drops are only checked), `bytes` fails exactly as
// read whole, into a fresh value and over one read before.
template <class T>
void CheckReadWithSelection(std::string_view bytes, const base::JsonSelection& keep) {
  T whole{};
  const std::string err = base::DecodeJson(bytes, whole).Message();
  T some{};
  Check(base::DecodeJson(bytes, some, {.keep = &keep}).Message() == err,
        "a value read with a selection fails as read whole");
  static T previous{};
  Check(base::DecodeJson(bytes, previous, {.keep = &keep, .in_place = true}).Message() == err,
        "a value decoded in place with a selection fails as read whole");
}

// Decodes `bytes` into a fresh T. A failure is an error value with a message; a record that
// decodes is written in the compact form, that text decodes without error into a fresh T, and
// the second record is written as the same JSON. The indented form holds the same JSON, and the
// service client's reading of a reply body gives the same record.
//
// Records are read straight from the tokens; reading the parsed free value instead (the path of
// configuration values and raw properties), reading long lists in parallel, or decoding in place
// into a value read before, must give the same record or the same failure.
template <class T>
void CheckRecordRoundTrip(std::string_view bytes) {
  T first{};
  base::Error err = base::DecodeJson(bytes, first);
  CheckReadInParallel(bytes, first, err);
  CheckReplacingRead(bytes, first, err);
  base::Result<base::Json> tree = base::ParseJson(bytes);
  Check(tree.ok() || err.Message() == tree.error().Message(),
        "text that is not JSON fails reading with the parser's error");
  if (tree.ok()) {
    T from_tree{};
    base::Error tree_err = base::DecodeJsonValue(*tree, from_tree);
    Check(tree_err.Message() == err.Message(), "the free value fails as the text does");
    base::Result<std::string> a = base::EncodeJson(first);
    base::Result<std::string> b = base::EncodeJson(from_tree);
    Check(a.ok() == b.ok() && (!a.ok() || *a == *b), "the free value gives the same record");
  }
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
  Check(again.ok() && SameJson(*again, *encoded), "a decoded record re-encodes to the same JSON");

  T replied{};
  Check(!runtime::common::rest::Destination::Into(&replied).Take(std::string(bytes), true),
        "a record that decodes is taken from a reply body");
  base::Result<std::string> replied_encoded = base::EncodeJson(replied);
  Check(replied_encoded.ok() && *replied_encoded == *encoded,
        "a reply body gives the same record as decoding");

  base::Result<base::Json> compact_value = base::ParseJson(*encoded);
  Check(compact_value.ok(), "the encoding of a decoded record is JSON");
  if (NestingDepth(*compact_value) > kIndentedDepthLimit) return;
  base::Result<std::string> pretty = base::EncodeJson(first, base::JsonStyle::Pretty());
  Check(pretty.ok(), "a decoded record encodes indented");
  base::Result<base::Json> pretty_value = base::ParseJson(*pretty);
  Check(pretty_value.ok() && *compact_value == *pretty_value,
        "the compact and the indented encoding hold the same JSON");
}

}  // namespace fuzz
