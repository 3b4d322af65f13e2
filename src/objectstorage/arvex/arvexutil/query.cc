// The query-expression evaluator of ValuesAtPath: the part of the query language that paging uses.
//
//   expression := chain ("||" chain)*
//   chain      := (name | bracket) ("." name | bracket)*
//   bracket    := "[" [ "-" ] digits "]" | "[" "]"
//   name       := [A-Za-z_][A-Za-z0-9_]*
//
// A name selects the field of a record whose name is the member's with its first letter
// upper-cased; "[n]" an element, counted from the end when negative; "[]" flattens a list by one
// level and projects what follows onto each element, leaving out what comes out null. "a || b" is
// a unless a is false, null, or an empty text, list or map.
#include <cstdint>
#include <limits>
#include <optional>
#include <variant>

#include "base/format/format.h"
#include "base/strings/ascii.h"
#include "objectstorage/arvex/arvexutil/path_value.h"

namespace objectstorage::arvexutil {

namespace {

// name is used by kField alone and index by kIndex alone; a negative index counts from the end.
struct Step {
  enum Kind { kField, kIndex, kFlatten } kind = kField;
  std::string name;
  std::int64_t index = 0;
};

using Chain = std::vector<Step>;

// Reads the text once from left to right with the cursor at_. The parsing methods append steps to
// the chain they are given and return false after Fail has filled error_, which Parse then turns
// into its error. The cursor is not reset, so a Parser serves for one Parse call.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The alternatives, or the error.
  std::vector<Chain> Parse(arvexerr::Err& err) {
    std::vector<Chain> alternatives;
    while (true) {
      Chain chain;
      if (!ParseChain(chain)) break;
      alternatives.push_back(std::move(chain));
      SkipBlanks();
      // The end is accepted only straight after a chain. In "Plain ||" the cursor moves from 6 to
      // 8, and the next chain fails there for want of a name.
      if (at_ == text_.size()) return alternatives;
      if (text_.substr(at_, 2) != "||") {
        Fail("expected \"||\", \".\" or \"[\"");
        break;
      }
      at_ += 2;
    }
    err = arvexerr::NewPlain(error_);
    return {};
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  // Returns false so that a caller can record the error and leave in one statement; at_ must still
  // stand where the parsing stopped, as it becomes the offset.
  bool Fail(std::string_view what) {
    error_ = base::Sprintf("syntax error at offset %d of %q: %s", at_, text_, what);
    return false;
  }

  static bool NameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool ParseName(Chain& chain) {
    SkipBlanks();
    if (at_ == text_.size() || !NameStart(text_[at_])) return Fail("expected a name");
    size_t start = at_;
    while (at_ < text_.size() && (NameStart(text_[at_]) || Digit(text_[at_]))) ++at_;
    chain.push_back(Step{Step::kField, std::string(text_.substr(start, at_ - start)), 0});
    return true;
  }

  // The caller has already seen the "[". Blanks may stand just inside the brackets but not between
  // "-" and the digits.
  bool ParseBracket(Chain& chain) {
    ++at_;  // "["
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      chain.push_back(Step{Step::kFlatten, "", 0});
      return true;
    }
    bool negative = false;
    if (at_ < text_.size() && text_[at_] == '-') {
      negative = true;
      ++at_;
    }
    if (at_ == text_.size() || !Digit(text_[at_])) return Fail("expected a number or \"]\"");
    std::int64_t n = 0;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    while (at_ < text_.size() && Digit(text_[at_])) {
      n = n * 10 + (text_[at_] - '0');
      // Holding n at 2147483648 keeps a long row of digits from overflowing: the next round
      // reaches at most 21474836489, which fits in 64 bits. "[99999999999]" thus becomes index
      // 2147483648.
      if (n > kMax + 1) n = kMax + 1;
      ++at_;
    }
    SkipBlanks();
    if (at_ == text_.size() || text_[at_] != ']') return Fail("expected \"]\"");
    ++at_;
    chain.push_back(Step{Step::kIndex, "", negative ? -n : n});
    return true;
  }

  bool ParseChain(Chain& chain) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == '[') {
      if (!ParseBracket(chain)) return false;
    } else if (!ParseName(chain)) {
      return false;
    }
    while (true) {
      SkipBlanks();
      if (at_ == text_.size()) return true;
      if (text_[at_] == '.') {
        // A name must follow the dot, so "Contents.[0]" is an error while "Contents[0]" is not.
        ++at_;
        if (!ParseName(chain)) return false;
      } else if (text_[at_] == '[') {
        if (!ParseBracket(chain)) return false;
      } else {
        return true;
      }
    }
  }

  // A view of the caller's text, which must outlive the parser; steps keep their own copies of the
  // names.
  std::string_view text_;
  size_t at_ = 0;
  std::string error_;
};

// A value with every level of reference removed; nothing for a null reference.
Place Resolve(Place v) {
  while (v && v.type->kind() == Kind::kReference) {
    if (v.type->IsNull(v.ptr)) return {};
    v = Place{v.type->Elem(), v.type->Target(v.ptr)};
  }
  return v;
}

bool IsNull(Place v) {
  Place r = Resolve(v);
  return !r || r.type->IsNull(r.ptr);
}

bool IsFalse(Place v) {
  Place r = Resolve(v);
  if (!r || r.type->IsNull(r.ptr)) return true;
  switch (r.type->kind()) {
    case Kind::kText:
      return r.type->Text(r.ptr)->empty();
    case Kind::kBool:
      return !*r.type->Bool(r.ptr);
    case Kind::kList:
    case Kind::kMap:
      return r.type->Len(r.ptr) == 0;
    // Numbers and records end up here, so a 0 does not make "||" move on to the next alternative.
    default:
      return false;
  }
}

// The result of a part of an expression: null, one value, or the values of a projection.
struct Node {
  Place one;
  std::optional<std::vector<Place>> projection;

  // The qualified name reaches the free function, which this method would otherwise hide.
  bool IsFalse() const { return projection ? projection->empty() : arvexutil::IsFalse(one); }
};

Place FieldOf(Place v, const std::string& member) {
  v = Resolve(v);
  if (!v || v.type->kind() != Kind::kRecord) return {};
  std::string name = member;
  // name[0] exists because ParseName takes at least one character. Only that letter changes:
  // "isTruncated" finds IsTruncated, while "istruncated" becomes "Istruncated" and finds nothing.
  name[0] = base::AsciiUpper(name[0]);
  for (const Field& field : v.type->Fields()) {
    if (field.is_public && field.name == name) return Place{field.type, field.place(v.ptr)};
  }
  return {};
}

Place ElementOf(Place v, std::int64_t index) {
  v = Resolve(v);
  if (!v || v.type->kind() != Kind::kList || v.type->IsNull(v.ptr)) return {};
  // The length is made signed so that a negative index can be added: with 3 elements -1 gives 2,
  // and -4 gives -1, which is outside.
  const auto len = static_cast<std::int64_t>(v.type->Len(v.ptr));
  const std::int64_t i = index < 0 ? len + index : index;
  if (i < 0 || i >= len) return {};
  return Place{v.type->Elem(), v.type->Index(v.ptr, static_cast<std::size_t>(i))};
}

// The elements of a list, or nothing when the value is not a list.
std::optional<std::vector<Place>> Elements(Place v) {
  v = Resolve(v);
  // A null list gives nothing as well, unlike an empty one, which gives an empty vector.
  if (!v || v.type->kind() != Kind::kList || v.type->IsNull(v.ptr)) return std::nullopt;
  std::vector<Place> items;
  for (std::size_t i = 0; i < v.type->Len(v.ptr); ++i) {
    items.push_back(Place{v.type->Elem(), v.type->Index(v.ptr, i)});
  }
  return items;
}

Node Apply(const Step& step, Place v) {
  switch (step.kind) {
    case Step::kField:
      return Node{FieldOf(v, step.name), std::nullopt};
    case Step::kIndex:
      return Node{ElementOf(v, step.index), std::nullopt};
    case Step::kFlatten:
      break;
  }
  return {};
}

// Carries one node through the steps. After a flatten the node is a projection, and later names
// and indexes act on its items one by one rather than on the list as a whole: in
// "Contents[].Key[0]" the index looks inside each Key.
Node Evaluate(const Chain& chain, Place root) {
  Node node{root, std::nullopt};
  for (const Step& step : chain) {
    if (step.kind == Step::kFlatten) {
      std::optional<std::vector<Place>> items =
          node.projection ? node.projection : Elements(node.one);
      // Flattening something that is not a list makes the whole chain null, and the remaining
      // steps are skipped.
      if (!items) return {};
      std::vector<Place> flat;
      for (Place item : *items) {
        // Lists among the items are opened by one level; an item that is no list is kept as it is.
        if (std::optional<std::vector<Place>> inner = Elements(item)) {
          for (Place e : *inner) {
            if (!IsNull(e)) flat.push_back(e);
          }
        } else if (!IsNull(item)) {
          flat.push_back(item);
        }
      }
      node = Node{{}, std::move(flat)};
      continue;
    }
    if (node.projection) {
      std::vector<Place> projected;
      for (Place item : *node.projection) {
        Node out = Apply(step, item);
        if (!IsNull(out.one)) projected.push_back(out.one);
      }
      node.projection = std::move(projected);
    } else {
      node = Apply(step, node.one);
    }
  }
  return node;
}

}  // namespace

ValuesResult ValuesAtPath(Place v, std::string_view path) {
  arvexerr::Err err;
  std::vector<Chain> alternatives = Parser(path).Parse(err);
  if (err) return {{}, err};

  Node result;
  for (const Chain& chain : alternatives) {
    result = Evaluate(chain, v);
    // When no alternative counts as true, the last one's result stands: "More || NextMarker" with
    // false and null gives no values, the other way round it gives false.
    if (!result.IsFalse()) break;
  }

  ValuesResult out;
  if (result.projection) {
    for (Place item : *result.projection) out->push_back(Value::Of(item));
    return out;
  }
  Place one = result.one;
  if (!one || (one.type->kind() == Kind::kReference && one.type->IsNull(one.ptr))) return out;
  if (one.type->kind() == Kind::kList) {
    for (std::size_t i = 0; i < one.type->Len(one.ptr); ++i) {
      out->push_back(Value::Of(Place{one.type->Elem(), one.type->Index(one.ptr, i)}));
    }
    return out;
  }
  if (one.type->kind() == Kind::kMap && one.type->Len(one.ptr) == 0) return out;
  // The reference itself is handed out, not its target, so the caller gets a typed reference; an
  // empty text behind one still counts as one value.
  out->push_back(Value::Of(one));
  return out;
}

}  // namespace objectstorage::arvexutil
