/*
 * Builds JSON text piece by piece in a string, with a stack that counts the items of each open
 * container so that commas and line breaks fall in the right places. Values pass through
 * BeforeValue and keys through BeforeKey, which add the separators first; a key leaves a flag that
 * lets its value follow directly. Whole trees are turned into the same calls by WriteValue. A
 * value that cannot be written becomes null and the first error is kept, so callers check for it
 * at the end, as WriteJson does.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/encoding.h"
#include "base/format.h"
#include "base/json.h"
#include "base/json_internal.h"
#include "base/utf8.h"

namespace base {
namespace {

// Alternates between copying a plain run and handling the one character that ended it, until the
// text is used up. Invalid UTF-8 does not fail; it is replaced in the output.
void AppendQuoted(std::string& out, std::string_view text, bool escape_html) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the run of characters that need no escape in one go.
    std::size_t run =
        escape_html ? detail::PlainRunEnd<true>(text, i) : detail::PlainRunEnd<false>(text, i);
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\u00";
          out += kLowerHexDigits[c >> 4];
          out += kLowerHexDigits[c & 0xF];
      }
      ++i;
      continue;
    }
    std::uint32_t cp = 0;
    std::size_t n = DecodeUtf8(text.substr(i), cp);
    // Only one byte is skipped, so decoding starts afresh at the next byte and a valid character
    // after a broken one is kept.
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    // JSON allows these two separators in strings, but older JavaScript ends a line at them, so
    // they are escaped whatever escape_html says.
    if (cp == 0x2028 || cp == 0x2029) {
      out += cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      out.append(text.data() + i, n);
    }
    i += n;
  }
  out += '"';
}

}  // namespace

std::string QuoteJson(std::string_view text, bool escape_html) {
  std::string out;
  // Room for the text and its two quotes; escapes may make the string grow further.
  out.reserve(text.size() + 2);
  AppendQuoted(out, text, escape_html);
  return out;
}

JsonWriter::JsonWriter(JsonStyle style) : style_(std::move(style)) {}

// line_start_ caches a line break, the prefix and as many indents as the deepest line so far
// needed, and each call copies just the front part. With no prefix, an indent of two spaces and
// depth 2, wanted is 1 + 0 + 4 = 5 characters. The cache holds only while prefix and indent stay
// unchanged.
void JsonWriter::NewLine(std::size_t depth) {
  const std::size_t wanted = 1 + style_.prefix.size() + depth * style_.indent.size();
  if (line_start_.empty()) line_start_ = "\n" + style_.prefix;
  while (line_start_.size() < wanted) line_start_ += style_.indent;
  out_.append(line_start_, 0, wanted);
}

// Hands the finished text over as a chunk and starts an empty one. Spilling is checked only before
// a value or key, so a chunk can outgrow chunk_; the extra eighth leaves room for that.
void JsonWriter::Spill() {
  spill_->push_back(std::move(out_));
  out_ = std::string();
  out_.reserve(chunk_ + chunk_ / 8);
}

void JsonWriter::BeforeValue() {
  if (spill_ != nullptr && out_.size() >= chunk_) Spill();
  // The comma and line break were already written before the key, and the member was counted
  // there, so its value must not do so again.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (stack_.empty()) return;
  Level& top = stack_.back();
  if (top.count > 0) out_ += ',';
  if (!style_.indent.empty()) NewLine(stack_.size());
  ++top.count;
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  stack_.push_back({true, 0});
  return *this;
}

// Closing with nothing open does nothing. The level is popped before the line break, so the
// bracket lines up with the line that opened the container; an empty container stays on one line
// as [] or {}.
JsonWriter& JsonWriter::Close(char bracket) {
  if (stack_.empty()) return *this;
  std::size_t count = stack_.back().count;
  stack_.pop_back();
  // Clears a key left without a value; otherwise the next value outside would go without its
  // comma.
  after_key_ = false;
  if (count > 0 && !style_.indent.empty()) NewLine(stack_.size());
  out_ += bracket;
  return *this;
}

JsonWriter& JsonWriter::EndObject() { return Close('}'); }

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  stack_.push_back({false, 0});
  return *this;
}

JsonWriter& JsonWriter::EndArray() { return Close(']'); }

void JsonWriter::BeforeKey() {
  if (spill_ != nullptr && out_.size() >= chunk_) Spill();
  if (!stack_.empty()) {
    Level& top = stack_.back();
    if (top.count > 0) out_ += ',';
    if (!style_.indent.empty()) NewLine(stack_.size());
    ++top.count;
  }
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeKey();
  AppendQuoted(out_, key, style_.escape_html);
  out_ += style_.indent.empty() ? ":" : ": ";
  after_key_ = true;
  return *this;
}

// The text is appended as it stands, so it must already be escaped and carry its quotes.
JsonWriter& JsonWriter::QuotedKey(std::string_view quoted) {
  BeforeKey();
  out_ += quoted;
  out_ += style_.indent.empty() ? ":" : ": ";
  after_key_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendQuoted(out_, text, style_.escape_html);
  return *this;
}

JsonWriter& JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Uint(std::uint64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::Double(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    Fail(Error::New("cannot write " + FloatText(value) + " as JSON"));
    // Writing null keeps the text well formed after the error.
    out_ += "null";
    return *this;
  }
  // Taken after BeforeValue, which may spill out_ and start it anew, and so that the search below
  // sees only this number. With keep_doubles, a text of 3 becomes 3.0, while 1e+21 stays as it is.
  const std::size_t start = out_.size();
  out_ += JsonDoubleText(value);
  if (style_.keep_doubles && out_.find_first_of(".e", start) == std::string::npos) out_ += ".0";
  return *this;
}

JsonWriter& JsonWriter::Float32(float value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    Fail(Error::New("cannot write " + Float32Text(value) + " as JSON"));
    out_ += "null";
    return *this;
  }
  out_ += JsonFloat32Text(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
  return *this;
}

// Parses the text and writes it again, so its spacing follows the writer's style rather than its
// own.
JsonWriter& JsonWriter::Raw(std::string_view json_text) {
  Result<Json> parsed = ParseJson(json_text);
  if (!parsed.ok()) {
    Fail(Error::New("cannot write raw text that is not JSON: " + parsed.error().Message()));
    return Null();
  }
  // Raw text keeps the order of its keys.
  bool sort = style_.sort_keys;
  style_.sort_keys = false;
  WriteValue(*parsed);
  style_.sort_keys = sort;
  return *this;
}

// Each turn writes the current value, if there is one, then takes the next item of the innermost
// container or closes it. For {"a":[1]} the calls are BeginObject, Key, BeginArray, Int, EndArray,
// EndObject. Frames hold pointers and key views into root, which must stay unchanged meanwhile.
template <class J>
void JsonWriter::WriteValue(const J& root) {
  // An explicit stack, so that deeply nested values cost heap rather than stack.
  struct Frame {
    bool object;
    std::vector<std::pair<std::string_view, const J*>> items;
    std::size_t next = 0;
  };
  std::vector<Frame> frames;
  const J* current = &root;
  while (true) {
    if (current != nullptr) {
      const J& value = *current;
      current = nullptr;
      switch (value.type()) {
        case J::value_t::null:
          Null();
          break;
        case J::value_t::boolean:
          Bool(value.template get<bool>());
          break;
        case J::value_t::string:
          String(value.template get_ref<const typename J::string_t&>());
          break;
        case J::value_t::number_integer:
          Int(value.template get<std::int64_t>());
          break;
        case J::value_t::number_unsigned:
          Uint(value.template get<std::uint64_t>());
          break;
        case J::value_t::number_float:
          Double(value.template get<double>());
          break;
        case J::value_t::array: {
          BeginArray();
          Frame frame{false, {}, 0};
          frame.items.reserve(value.size());
          for (const auto& item : value) frame.items.emplace_back(std::string_view(), &item);
          frames.push_back(std::move(frame));
          break;
        }
        case J::value_t::object: {
          BeginObject();
          Frame frame{true, {}, 0};
          frame.items.reserve(value.size());
          for (auto it = value.begin(); it != value.end(); ++it) {
            frame.items.emplace_back(it.key(), &it.value());
          }
          if (style_.sort_keys) {
            std::sort(frame.items.begin(), frame.items.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
          }
          frames.push_back(std::move(frame));
          break;
        }
        case J::value_t::binary: {
          const auto& bytes = value.get_binary();
          if (bytes.has_subtype() && bytes.subtype() == kRawNumberSubtype) {
            // A raw number is copied digit for digit, never passing through a double that could
            // round it. No other method is called for it, so the separator is added here.
            BeforeValue();
            out_.append(bytes.begin(), bytes.end());
          } else {
            Fail(Error::New("cannot write binary data as JSON"));
            Null();
          }
          break;
        }
        case J::value_t::discarded:
          Fail(Error::New("cannot write a discarded value as JSON"));
          Null();
          break;
      }
    }
    // Reached at once for a plain root value, otherwise after the outermost container is closed.
    if (frames.empty()) return;
    Frame& top = frames.back();
    if (top.next < top.items.size()) {
      const auto& [key, item] = top.items[top.next++];
      if (top.object) Key(key);
      // The pointer is copied out, since pushing a frame in the next turn may move the frames and
      // leave top dangling.
      current = item;
    } else {
      if (top.object) {
        EndObject();
      } else {
        EndArray();
      }
      frames.pop_back();
    }
  }
}

JsonWriter& JsonWriter::Value(const Json& value) {
  WriteValue(value);
  return *this;
}

JsonWriter& JsonWriter::Value(const nlohmann::json& value) {
  WriteValue(value);
  return *this;
}

void JsonWriter::Fail(Error error) {
  // Later errors are dropped, so the caller sees the first cause.
  if (error_.ok()) error_ = std::move(error);
}

Result<std::string> WriteJson(const Json& value, const JsonStyle& style) {
  JsonWriter out(style);
  out.Value(value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

}  // namespace base
