// The record tables (detail::RecordTable) that the walker of base/records/record.h reads, the
// tables of the composite kinds, and the decoding failures. The walker itself: record_decode.cc
// (reading), record_decode_in_place.cc (decoding in place), record_duplicate_keys.cc (the
// duplicate-key pass), record_parallel.cc (long lists in parallel), record_validate.cc (dropped
// values), record_encode.cc (writing); the scalar kinds in record_scalars.cc, key lookup in
// record_keys.cc.
#include "base/records/record.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/json/json_writer.h"
#include "base/records/internal/record_walk.h"
#include "base/strings/ascii.h"
#include "base/strings/bounded_quote.h"

namespace base {

std::string JsonDecodeError::Message() const {
  std::string text = "cannot read " + found_ + " into ";
  if (!field_.empty()) {
    text += record_.empty() ? field_ : record_ + "." + field_;
    if (!path_.empty()) text += " (" + path_ + ")";
    text += ", ";
  } else if (!path_.empty()) {
    text += path_ + ", ";
  }
  return text + kind_;
}

namespace detail {

void Decoder::Report(std::string found, std::string_view kind) {
  if (!error_.ok()) return;
  // A member is named by its record and key, with the whole way to it when that is longer; a
  // list's item or a map's entry by the whole way.
  std::string record, field, path;
  const std::span<const Step> steps(path_.data(), depth_);
  for (const auto& step : steps) {
    if (step.index == kMember) {
      record = std::string(step.record);
      field = std::string(step.key);
      path += (path.empty() ? record : "") + "." + field;
    } else if (step.index == kEntry) {
      path.append("[").append(step.key).append("]");
    } else {
      path.append("[").append(std::to_string(step.index)).append("]");
    }
  }
  if (!steps.empty() && steps.back().index != kMember) {
    record.clear();
    field = std::move(path);
    path.clear();
  } else if (steps.size() == 1) {
    path.clear();
  }
  error_ = Error::Make<JsonDecodeError>(std::move(found), std::move(record), std::move(field),
                                        std::move(path), std::string(kind));
}

namespace {

// "the number <literal>", bounded: a literal beyond 64 bits and the range of a double is shown
// as the reply wrote it, which may run to any length.
std::string TheNumber(std::string_view literal) { return "the number " + QuoteBounded(literal); }

// "the number <literal>" of a number value, the literal as nearly as the value keeps it.
std::string NumberLiteral(const Json& value) {
  if (value.is_number_unsigned()) return TheNumber(std::to_string(value.get<std::uint64_t>()));
  if (value.is_number_integer()) return TheNumber(std::to_string(value.get<std::int64_t>()));
  if (value.is_number_float()) {
    double d = value.get<double>();
    return TheNumber(std::isfinite(d) ? JsonDoubleText(d) : std::string("NaN"));
  }
  if (IsRawNumber(value)) return TheNumber(RawNumberText(value));
  return std::string(JsonKindName(value));
}

std::string NumberLiteral(const JsonNumber& value) {
  switch (value.kind) {
    case JsonNumber::Kind::kInt:
      return TheNumber(std::to_string(value.i));
    case JsonNumber::Kind::kUint:
      return TheNumber(std::to_string(value.u));
    case JsonNumber::Kind::kDouble:
      return TheNumber(std::isfinite(value.d) ? JsonDoubleText(value.d) : std::string("NaN"));
    case JsonNumber::Kind::kRaw:
      break;
  }
  return TheNumber(value.literal);
}

}  // namespace
}  // namespace detail

void JsonDecoder::WrongValue(std::string found, std::string_view kind) {
  detail::Decoder::Of(*this).Report(std::move(found), kind);
}

void JsonDecoder::WrongKind(const Json& value, std::string_view kind) {
  WrongValue(std::string(JsonKindName(value)), kind);
}

void JsonDecoder::WrongNumber(const Json& value, std::string_view kind) {
  WrongValue(detail::NumberLiteral(value), kind);
}

void JsonDecoder::WrongKind(JsonToken token, std::string_view kind) {
  WrongValue(std::string(JsonTokenKindName(token)), kind);
}

void JsonDecoder::WrongNumber(const JsonNumber& value, std::string_view kind) {
  WrongValue(detail::NumberLiteral(value), kind);
}

void JsonDecoder::Fail(Error error) {
  if (error_.ok()) error_ = std::move(error);
}

namespace detail {

Result<std::string> TextOf(const Json& value) {
  JsonWriter out(JsonStyle{"", "", false, false, true});
  out.Value(value);
  if (!out.ok()) return Result<std::string>(out.error());
  return Result<std::string>(out.Take());
}

void ReadTree(JsonReader& in, void* value, JsonDecoder& d,
              void (*read)(const Json& tree, void* value, JsonDecoder& d)) {
  Json tree;
  if (in.ReadValue(tree)) read(tree, value, d);
}

// ---------------------------------------------------------------------------------------------
// Records

RecordTable::RecordTable(std::string name, std::size_t members)
    : name_(std::move(name)), layout_(std::make_unique<Layout>()) {
  layout_->members.reserve(members);
  layout_->index.Reserve(members);
  layout_->hints = std::make_unique<std::atomic<std::size_t>[]>(members);
}

RecordTable::~RecordTable() = default;

void RecordTable::Add(const MemberDecl& member) {
  Layout& t = *layout_;
  const std::string_view key = member.key;
  // Nearly every key is ASCII with nothing to escape: its folded form is its lower case and both
  // quoted forms are the key in quotes, made in place without the general folding and quoting
  // (each of which allocated and was most of the cost of building a table at first use).
  bool plain = true;
  for (char c : key) plain = plain && !kHtmlStops.stop[static_cast<unsigned char>(c)];
  Slot& slot = t.members.emplace_back();
  slot.key.assign(key);
  if (plain) {
    slot.folded = slot.key;
    for (char& c : slot.folded) c = AsciiLower(c);
    slot.quoted.reserve(key.size() + 2);
    slot.quoted.push_back('"');
    slot.quoted.append(key);
    slot.quoted.push_back('"');
    slot.quoted_plain = slot.quoted;
  } else {
    slot.folded = FoldKey(key);
    slot.quoted = QuoteJson(key, true);
    slot.quoted_plain = QuoteJson(key, false);
  }
  slot.written = member.written;
  slot.offset = member.offset;
  slot.codec = member.codec;
  slot.extension = member.extension;
  slot.text = member.codec == &kScalars[kText];
  slot.trivial = member.codec >= &kScalars[kBool] && member.codec <= &kScalars[kNanoseconds];
  slot.scalar = ScalarOf(*member.codec);
  slot.nested = NestedTable(*member.codec);
  slot.list = member.codec->functions == &kListFunctions;
  t.index.Add(slot.key, slot.folded, plain);
}

std::size_t RecordTable::size() const { return layout_->members.size(); }

RecordTable::MemberView RecordTable::member(std::size_t i) const {
  const Slot& m = layout_->members[i];
  return {m.key, m.written, m.offset, m.extension};
}

// ---------------------------------------------------------------------------------------------
// The composite kinds: their names (for the error texts) and their tables

namespace {

KindName ListKind(const Codec& c) {
  std::string items = KindOf(*c.item).many;
  return {"a list of " + items, "lists of " + items};
}
KindName MapKind(const Codec& c) {
  std::string values = KindOf(*c.item).many;
  return {"an object of " + values, "objects of " + values};
}
KindName NestedKind(const Codec& c) {
  const std::string& name = c.storage->record().name();
  bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name[0]) != std::string::npos;
  return {std::string(vowel ? "an " : "a ") + name + " record", name + " records"};
}
KindName ItemKind(const Codec& c) { return KindOf(*c.item); }

}  // namespace

const CodecFunctions kOptionalFunctions = {&WriteOptional,   &ReadOptional, &ReplaceOptional,
                                           &OptionalIsEmpty, &ItemKind,     &CheckOptional};
const CodecFunctions kListFunctions = {&WriteList,   &ReadList, &ReplaceList,
                                       &ListIsEmpty, &ListKind, &CheckList};
const CodecFunctions kMapFunctions = {&WriteMap,   &ReadMap, nullptr,
                                      &MapIsEmpty, &MapKind, &CheckMap};
const CodecFunctions kRecordFunctions = {&WriteNested, &ReadNested, &ReplaceNested,
                                         &NeverEmpty,  &NestedKind, &CheckNested};

}  // namespace detail

void JsonSelection::Add(const detail::RecordTable& table,
                        const std::vector<std::ptrdiff_t>& offsets) {
  const std::size_t n = table.size();
  Kept* kept = nullptr;
  for (Kept& k : kept_) {
    if (k.table == &table) kept = &k;
  }
  if (kept == nullptr)
    kept = &kept_.emplace_back(Kept{&table, std::vector<std::uint64_t>((n + 63) / 64)});
  for (std::size_t i = 0; i < n; ++i) {
    for (std::ptrdiff_t offset : offsets) {
      if (table.member(i).offset == offset) kept->bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
  }
}

}  // namespace base