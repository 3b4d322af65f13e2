// A free JSON value given as its text, written as the value ParseJson reads from that text
// would be (JsonWriter::ValueText), without building that value.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/error.h"
#include "base/json/internal/json_free_walk.h"
#include "base/json/internal/json_internal.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"

namespace base {
namespace {

// a == b, without a call to memcmp for the common key of eight to sixteen bytes: its first and its
// last eight bytes (overlapping for a shorter key) are compared as two words each.
bool SameKey(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8 || n > 16) return a == b;
  std::uint64_t a_first, a_last, b_first, b_last;
  std::memcpy(&a_first, a.data(), 8);
  std::memcpy(&b_first, b.data(), 8);
  std::memcpy(&a_last, a.data() + n - 8, 8);
  std::memcpy(&b_last, b.data() + n - 8, 8);
  return ((a_first ^ b_first) | (a_last ^ b_last)) == 0;
}

}  // namespace

Error JsonWriter::ReadTextNodes(std::string_view text) {
  std::vector<TextNode>& nodes = text_nodes_;
  nodes.clear();
  text_copies_.clear();
  text_open_.clear();
  // A string or key the reader had to copy (escapes, invalid UTF-8) is kept here; the others are
  // views of the text itself.
  const auto text_begin = reinterpret_cast<std::uintptr_t>(text.data());
  auto keep = [&](std::string_view s) -> std::string_view {
    const auto at = reinterpret_cast<std::uintptr_t>(s.data());
    if (s.empty() || (at >= text_begin && at - text_begin + s.size() <= text.size())) return s;
    return text_copies_.emplace_front(s);
  };
  JsonReader in(text);
  in.SkipBlanks();
  std::string_view key;  // the key of the member read next, in an object
  while (true) {
    TextNode node{'n', 0, key, {}, 0};
    key = {};
    switch (in.Peek()) {
      case JsonToken::kError:
        return in.error();
      case JsonToken::kObject:
        if (!in.BeginObject()) return in.error();
        node.kind = '{';
        nodes.push_back(node);
        if (in.NextMember(key, true)) {
          text_open_.push_back(nodes.size() - 1);
          key = keep(key);
          continue;
        }
        break;
      case JsonToken::kArray:
        if (!in.BeginArray()) return in.error();
        node.kind = '[';
        nodes.push_back(node);
        if (in.NextItem(true)) {
          text_open_.push_back(nodes.size() - 1);
          continue;
        }
        break;
      case JsonToken::kString: {
        std::string_view view;
        if (!in.ReadString(view, text_scratch_)) return in.error();
        node.kind = '"';
        node.text = keep(view);
        nodes.push_back(node);
        break;
      }
      case JsonToken::kNumber: {
        JsonNumber number;
        if (!in.ReadNumber(number)) return in.error();
        node.text = number.literal;
        switch (number.kind) {
          case JsonNumber::Kind::kInt:
            if (number.NegativeZero()) [[unlikely]] {
              node.kind = 'r';  // as ParseJson keeps it
              break;
            }
            node.kind = 'i';
            node.bits = static_cast<std::uint64_t>(number.i);
            break;
          case JsonNumber::Kind::kUint:
            node.kind = 'u';
            node.bits = number.u;
            break;
          case JsonNumber::Kind::kDouble:
            node.kind = 'd';
            node.bits = std::bit_cast<std::uint64_t>(number.d);
            break;
          case JsonNumber::Kind::kRaw:
            node.kind = 'r';
            break;
        }
        nodes.push_back(node);
        break;
      }
      case JsonToken::kTrue:
      case JsonToken::kFalse: {
        bool b = false;
        if (!in.ReadBool(b)) return in.error();
        node.kind = b ? 't' : 'f';
        nodes.push_back(node);
        break;
      }
      case JsonToken::kNull:
        if (!in.ReadNull()) return in.error();
        nodes.push_back(node);
        break;
    }
    if (in.failed()) return in.error();
    nodes.back().end = nodes.size();
    // After a value: close the containers that end here.
    while (true) {
      if (text_open_.empty()) return in.Finish(true) ? Error() : in.error();
      TextNode& top = nodes[text_open_.back()];
      const bool more = top.kind == '{' ? in.NextMember(key, false) : in.NextItem(false);
      if (in.failed()) return in.error();
      if (more) {
        key = top.kind == '{' ? keep(key) : std::string_view();
        break;
      }
      top.end = nodes.size();
      text_open_.pop_back();
    }
  }
}

void JsonWriter::TextScalar(const TextNode& node) {
  switch (node.kind) {
    case 'n':
      Null();
      break;
    case 't':
    case 'f':
      Bool(node.kind == 't');
      break;
    case '"':
      String(node.text);
      break;
    case 'i':
      Int(static_cast<std::int64_t>(node.bits));
      break;
    case 'u':
      Uint(node.bits);
      break;
    case 'd':
      Double(std::bit_cast<double>(node.bits));
      break;
    case 'r':
      RawNumber(node.text);
      break;
    default:
      break;
  }
}

void JsonWriter::OpenTextContainer(std::size_t at) {
  const std::vector<TextNode>& nodes = text_nodes_;
  const bool object = nodes[at].kind == '{';
  object ? BeginObject() : BeginArray();
  if (object && FlatTextMembers(at)) return;
  const std::size_t begin = free_items_.size();
  for (std::size_t i = at + 1; i < nodes[at].end; i = nodes[i].end) {
    free_items_.push_back({nodes[i].key, &nodes[i]});
  }
  if (object) {
    const std::size_t n = free_items_.size() - begin;
    const std::size_t kept = detail::MarkReplacedMembers(
        n, [this, begin](std::size_t i) { return free_items_[begin + i].key; }, text_dropped_);
    if (kept != n) {
      std::size_t to = begin;
      for (std::size_t i = 0; i < n; ++i) {
        if (!text_dropped_[i]) free_items_[to++] = free_items_[begin + i];
      }
      free_items_.resize(to);
    }
  }
  OpenFreeLevel(object, begin);
}

bool JsonWriter::FlatTextMembers(std::size_t at) {
  // An object is flat when none of its nodes is an object or a list, empty ones included: each
  // node is then one member.
  const TextNode* members = text_nodes_.data() + at + 1;
  const std::size_t n = text_nodes_[at].end - at - 1;
  if (n == 0) return false;
  TextShape& shape = text_shape_;
  bool same = n == shape.key_ends.size();
  std::size_t key_begin = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (members[i].kind == '{' || members[i].kind == '[') return false;
    if (same) {
      const std::size_t key_end = shape.key_ends[i];
      same = SameKey(members[i].key,
                     std::string_view(shape.keys.data() + key_begin, key_end - key_begin));
      key_begin = key_end;
    }
  }
  if (!same) {
    LearnTextShape(members, n);
  } else if (shape.quoted.empty()) {
    // Seen twice: the keys are worth quoting once for every next object of the same keys.
    for (ShapeMember& m : shape.order) {
      shape.quoted += QuoteJson(members[m.member].key, style_.escape_html);
      m.quoted_end = shape.quoted.size();
    }
    shape.plain_keys = detail::PlainRunEnd(shape.keys, 0) == shape.keys.size();
  }
  const bool quoted = !shape.quoted.empty();
  std::size_t quoted_begin = 0;
  for (const ShapeMember& m : shape.order) {
    if (quoted) {
      QuotedKey(std::string_view(shape.quoted.data() + quoted_begin, m.quoted_end - quoted_begin));
      quoted_begin = m.quoted_end;
    } else {
      Key(members[m.member].key);
    }
    TextScalar(members[m.member]);
  }
  EndObject();
  return true;
}

void JsonWriter::LearnTextShape(const TextNode* members, std::size_t n) {
  TextShape& shape = text_shape_;
  shape.keys.clear();
  shape.key_ends.clear();
  shape.order.clear();
  shape.quoted.clear();
  shape.plain_keys = false;
  for (std::size_t i = 0; i < n; ++i) {
    shape.keys += members[i].key;
    shape.key_ends.push_back(shape.keys.size());
  }
  detail::MarkReplacedMembers(
      n, [members](std::size_t i) { return members[i].key; }, text_dropped_);
  for (std::size_t i = 0; i < n; ++i) {
    if (!text_dropped_[i]) shape.order.push_back({i, 0});
  }
  if (style_.sort_keys) {
    std::sort(shape.order.begin(), shape.order.end(),
              [members](const ShapeMember& a, const ShapeMember& b) {
                return members[a.member].key < members[b.member].key;
              });
  }
}

bool JsonWriter::FlatTextByShape(std::string_view text) {
  // Read as the reader would: only the plainest form is taken, and anything else goes back to the
  // reader, for its error or its reading.
  const TextShape& shape = text_shape_;
  const std::size_t n = shape.key_ends.size();
  const char* p = text.data();
  const std::size_t size = text.size();
  if (size < 2 || p[0] != '{') return false;
  if (text_values_.size() < n) text_values_.resize(n);
  std::size_t at = 1;
  std::size_t key_begin = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The key's bytes, quoted, then a colon and the string's quote: a plain key reads as itself.
    const std::size_t key_end = shape.key_ends[i];
    const std::size_t key_size = key_end - key_begin;
    if (size - at < key_size + 4 || p[at] != '"' ||
        !SameKey(std::string_view(p + at + 1, key_size),
                 std::string_view(shape.keys.data() + key_begin, key_size)) ||
        p[at + key_size + 1] != '"' || p[at + key_size + 2] != ':' || p[at + key_size + 3] != '"') {
      return false;
    }
    key_begin = key_end;
    at += key_size + 4;
    const std::size_t end = detail::PlainRunEnd(text, at);
    if (end == size || p[end] != '"') return false;
    text_values_[i] = std::string_view(p + at, end - at);
    at = end + 1;
    if (at == size || p[at] != (i + 1 < n ? ',' : '}')) return false;
    ++at;
  }
  if (at != size) return false;
  BeginObject();
  std::size_t quoted_begin = 0;
  for (const ShapeMember& m : shape.order) {
    QuotedKey(std::string_view(shape.quoted.data() + quoted_begin, m.quoted_end - quoted_begin));
    quoted_begin = m.quoted_end;
    String(text_values_[m.member]);
  }
  EndObject();
  return true;
}

JsonWriter& JsonWriter::ValueText(std::string_view json_text) {
  // The objects of a list given one text each (a template's resources) mostly have the keys of
  // the one before and only plain strings.
  if (text_shape_.plain_keys && FlatTextByShape(json_text)) return *this;
  if (Error error = ReadTextNodes(json_text); !error.ok()) {
    Fail(Error::New("cannot write text that is not JSON: " + error.Message()));
    return Null();
  }
  WalkFree(text_nodes_.data(), [this](const void* at) {
    const TextNode& node = *static_cast<const TextNode*>(at);
    if (node.kind == '{' || node.kind == '[') {
      OpenTextContainer(static_cast<std::size_t>(&node - text_nodes_.data()));
    } else {
      TextScalar(node);
    }
  });
  return *this;
}

}  // namespace base
