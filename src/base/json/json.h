#pragma once
// JSON as the system reads it: one parser into nlohmann::ordered_json that keeps integers exact
// (built from the tokenizer of base/json/json_reader.h), and the raw numbers it keeps. The writer
// of every form the system writes is base/json/json_writer.h.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"

namespace base {

// A free JSON value: objects keep the order of the input (the writer sorts them, see
// JsonStyle::sort_keys), numbers are int64 / uint64 when the literal is an integer in range,
// double otherwise, raw numbers where neither keeps the literal (see ParseJson).
using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Parsing

// The error of text that is not JSON, with the reader's text, e.g. "unexpected end of input" or
// "unexpected character 'x' at offset 0, expecting a value". `offset` is the byte offset at which
// reading stopped.
class JsonSyntaxError : public ErrorValue {
 public:
  JsonSyntaxError(std::string message, std::size_t offset)
      : message_(std::move(message)), offset_(offset) {}
  std::string Message() const override { return message_; }
  std::string TypeName() const override { return "*base.JsonSyntaxError"; }
  std::size_t offset() const { return offset_; }

 private:
  std::string message_;
  std::size_t offset_;
};

// Reads exactly one JSON value; blanks around it are allowed, anything else after it is an
// error ("unexpected character 'x' at offset 3, after the end of the value").
//
// Reading rules:
// - integer literals become int64, or uint64 above the int64 range; a literal with a fraction
//   or an exponent becomes a double; an integer beyond 64 bits, or a number beyond the double
//   range, is kept as its literal text (a raw number, below), and so is -0, whose sign no int64
//   holds (-0.0 and -0e0 are the double -0.0);
// - a key that occurs twice: the later value wins, and the entry moves to the later position;
// - invalid UTF-8 inside strings, and \u escapes of lone surrogates, read as U+FFFD.
Result<Json> ParseJson(std::string_view text);

// Reads the first JSON value of `text` and ignores what follows it (a stream decoder's view).
// `*consumed`, when given, receives the number of bytes used, trailing blanks not included.
Result<Json> ParseFirstJson(std::string_view text, std::size_t* consumed = nullptr);

// Raw numbers: a number literal that fits neither 64-bit integers nor doubles, and the integer
// -0, is kept as its exact text so that writing the value back repeats it digit for digit.
// nlohmann has no such kind, so it is stored as a binary value with the subtype
// kRawNumberSubtype; use these helpers rather than is_number() when such literals can occur.
inline constexpr std::uint8_t kRawNumberSubtype = 0x4e;
Json MakeRawNumber(std::string_view literal);
bool IsRawNumber(const Json& value);
std::string RawNumberText(const Json& value);  // empty when not a raw number
// True for every JSON number, raw numbers included.
bool IsJsonNumber(const Json& value);
// A number as a double (raw numbers converted, possibly to an infinity); 0 for a non-number.
double JsonNumberValue(const Json& value);
// The same truncated toward zero (std::trunc's result, computed here without a call into libm,
// which the optimised program does not link: see CMakeLists.txt).
double JsonNumberTruncated(const Json& value);

// The JSON kind as error texts name it: "a string", "a number", "a boolean", "a list",
// "an object", "null".
std::string_view JsonKindName(const Json& value);

}  // namespace base
