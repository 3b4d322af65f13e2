#pragma once
// The internals that the files of the record walker share (record.cc and record_*.cc; nothing
// else includes this): the state of a decoding walk (Decoder), a record's table as the walk reads
// it (RecordTable::Layout), the calls through a kind's table, and Walk, the one walk over a
// record's members that reading, decoding in place and checking instantiate. What the walk calls
// for each member stays inline here, so that each instance of the walk inlines it.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/records/internal/record_keys.h"
#include "base/records/internal/record_scalars.h"
#include "base/records/record.h"

namespace base::detail {

// The state of one decoding walk: where it is (for the error texts) and the first failure.
class Decoder final : public JsonDecoder {
 public:
  // `duplicate_key_pass`: each object's keys are indexed before its values are read, so that of
  // keys given twice only the later one counts (see ReadRecordObject).
  // `keep` (may be null): the members to store of some record types, the others only checked.
  Decoder(bool duplicate_key_pass, const JsonSelection* keep)
      : duplicate_key_pass_(duplicate_key_pass), keep_(keep) {}
  static Decoder& Of(JsonDecoder& d) { return static_cast<Decoder&>(d); }

  // The walkers mark where they are: a record's member, a list's item, a map's entry.
  void Enter(std::string_view record, std::string_view key) { Push({record, key, kMember}); }
  void EnterItem(std::size_t index) { Push({{}, {}, index}); }
  void EnterEntry(std::string_view key) { Push({{}, key, kEntry}); }
  void Leave() { --depth_; }
  // The walk moves on to the next member of the same record / the next item of the same list.
  void MoveToMember(std::string_view key) { path_[depth_ - 1].key = key; }
  void MoveToItem(std::size_t index) { path_[depth_ - 1].index = index; }

  // The member being read offers its guess of a list's length (see ReadItems); the list that
  // reads it takes it.
  void OfferListHint(std::atomic<std::size_t>* hint) { list_hint_ = hint; }
  std::atomic<std::size_t>* TakeListHint() { return std::exchange(list_hint_, nullptr); }

  bool duplicate_key_pass() const { return duplicate_key_pass_; }
  // A walk of its own over a chunk of the items of a long list read in parallel (see
  // ReadItemsInParallel): it reads as this one does, and reads the lists inside those items on its
  // own thread.
  Decoder ForChunk() const {
    Decoder chunk(duplicate_key_pass_, keep_);
    chunk.in_chunk_ = true;
    return chunk;
  }
  bool in_chunk() const { return in_chunk_; }
  // Whether dropped values may be validated without building them (ValidateWithoutBuilding): not
  // inside one that this validation gave up on.
  bool may_validate_without_building() const { return validate_without_building_; }
  // Within its scope dropped values are validated by the walk alone (ValidateWithoutBuilding is
  // not tried).
  class WalkValidationScope {
   public:
    explicit WalkValidationScope(Decoder& d)
        : d_(d), was_(std::exchange(d.validate_without_building_, false)) {}
    ~WalkValidationScope() { d_.validate_without_building_ = was_; }
    WalkValidationScope(const WalkValidationScope&) = delete;
    WalkValidationScope& operator=(const WalkValidationScope&) = delete;

   private:
    Decoder& d_;
    bool was_;
  };
  // A member was given twice in one object: the text must be read again by the duplicate-key
  // pass.
  void SawDuplicateKey() { duplicate_key_ = true; }
  bool saw_duplicate_key() const { return duplicate_key_; }
  // The members of `table` to store, one bit each; null when all are.
  const std::uint64_t* KeptOf(const RecordTable& table) const {
    return keep_ != nullptr ? keep_->KeptOf(table) : nullptr;
  }

  // The first failure: `found` does not fit what the member holds (`kind`).
  void Report(std::string found, std::string_view kind);

 private:
  static constexpr std::size_t kMember = static_cast<std::size_t>(-1);
  static constexpr std::size_t kEntry = static_cast<std::size_t>(-2);
  struct Step {
    std::string_view record;
    std::string_view key;
    std::size_t index;  // a list item's position, or kMember / kEntry
  };
  // Every record and list read pushes a step: inlined, with the rare growth kept out of line
  // (else the growth's spills of callee-saved registers are paid on every push).
  [[gnu::always_inline]] void Push(const Step& step) {
    if (depth_ == path_.size()) [[unlikely]]
      Grow();
    path_[depth_++] = step;
  }
  [[gnu::noinline]] void Grow() { path_.resize(path_.size() < 16 ? 16 : path_.size() * 2); }
  std::vector<Step> path_;  // the first depth_ steps are where the walk is
  std::size_t depth_ = 0;
  std::atomic<std::size_t>* list_hint_ = nullptr;
  bool duplicate_key_pass_ = false;
  const JsonSelection* keep_ = nullptr;
  bool duplicate_key_ = false;
  bool in_chunk_ = false;
  bool validate_without_building_ = true;
};

// ---------------------------------------------------------------------------------------------
// Calling a kind's table

inline void Write(const Codec& c, JsonWriter& out, const void* value) {
  c.functions->write(c, out, value);
}
inline void Read(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  c.functions->read(c, in, value, d);
}
// Decodes one value in place into `value` so that it ends exactly as reading it into a copy of
// `baseline` would leave that copy, keeping the capacity `value` already holds where its kind
// can: texts keep their capacity, lists read into their items, records into their members. Other
// kinds start again from a copy of `baseline`.
inline void ReplaceInto(const Codec& c, JsonReader& in, void* value, const void* baseline,
                        JsonDecoder& d) {
  if (c.functions->replace != nullptr) return c.functions->replace(c, in, value, baseline, d);
  c.assign(value, baseline);
  c.functions->read(c, in, value, d);
}
inline void Check(const Codec& c, JsonReader& in, JsonDecoder& d) { c.functions->check(c, in, d); }
inline KindName KindOf(const Codec& c) { return c.functions->kind(c); }
// A value set as a fresh one: an optional absent, a List or StringMap never set, a std::vector or
// std::map emptied.
inline void MakeFresh(const Codec& c, void* value) { c.assign(value, c.fresh()); }
// Whether a list, map or record (`want`) stands at `in`. Else null is read (`null` set), and any
// other kind reported as not what the member holds and passed over.
bool Opens(const Codec& c, JsonReader& in, JsonToken want, JsonDecoder& d, bool& null);

// ---------------------------------------------------------------------------------------------
// Records

// Members whose keys the walk keeps track of (for the duplicate-key check and for decoding in
// place).
inline constexpr std::size_t kTracked = 64;

struct Slot {
  std::string key;
  std::string folded;
  std::string quoted;        // in quotes, "<", ">", "&" escaped
  std::string quoted_plain;  // and not escaped
  Written written;
  std::ptrdiff_t offset;
  const Codec* codec;
  const void* extension;
  bool text;           // a std::string or a text type
  bool trivial;        // a boolean, number or duration: set to the baseline by copying its bytes
  std::size_t scalar;  // the built-in kind (kScalars), else kScalarKinds
  const RecordTable* nested;  // a nested record's table, looked up once
  bool list;                  // a List<T> or std::vector<T>
};

struct RecordTable::Layout {
  std::vector<Slot> members;  // capacity reserved for all at once: the index holds views of keys
  // How many items each member's list held last time it was read (for a member that is a list).
  std::unique_ptr<std::atomic<std::size_t>[]> hints;
  KeyIndex index;
};

inline std::size_t ScalarOf(const Codec& c) {
  return &c >= kScalars && &c < kScalars + kScalarKinds ? static_cast<std::size_t>(&c - kScalars)
                                                        : kScalarKinds;
}
// A member holds its nested record by value, so the records a declaration reaches this way never
// lead back to it: their tables can be built while this one is.
inline const RecordTable* NestedTable(const Codec& c) {
  return c.functions == &kRecordFunctions ? &c.storage->record() : nullptr;
}

// List<T> (never set: null) and std::vector<T> (null reads as empty).
inline const void* ItemsOf(const Codec& c, const void* value) {
  return c.storage->contents != nullptr ? c.storage->contents(value) : value;
}
inline void* MutableItemsOf(const Codec& c, void* value) {
  return c.storage->make_present != nullptr ? c.storage->make_present(value) : value;
}

// The value of `key` in the std::map at `entries` that a map's entry is read into: as into a
// fresh value, in place of any value it had (null `entries`: checked only, null returned).
// `added` and `stored` as Storage::entry sets them.
inline void* EntryToRead(const Codec& map, void* entries, std::string_view key, bool& added,
                         const std::string*& stored) {
  void* value = nullptr;
  if (entries != nullptr) {
    value = map.storage->entry(entries, key, added, stored);
    if (!added) map.item->assign(value, map.item->fresh());
  }
  return value;
}

// ---------------------------------------------------------------------------------------------
// The walk over a record's members

enum class Mode { kRead, kReplace, kCheck };

// Below.
inline void ReadRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value,
                       Decoder& d);
// record_decode.cc
void ReadList(const Codec& c, JsonReader& in, void* value, JsonDecoder& d);
void ReadItems(const Codec& list, JsonReader& in, void* items, Decoder& d, bool replace);
void ReadEntries(const Codec& map, JsonReader& in, void* entries, Decoder& d);
// record_decode_in_place.cc
Error DecodeInPlace(std::string_view text, void* value, const Codec& codec, bool whole,
                    const JsonSelection* keep);
void ReplaceList(const Codec& c, JsonReader& in, void* value, const void* baseline, JsonDecoder& d);
void ReplaceRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value,
                   const void* baseline, Decoder& d);
// record_duplicate_keys.cc
void ReadRecordInDuplicateKeyPass(const RecordTable& table, JsonReader& in, char* record,
                                  Decoder& d);
void ReadEntriesInDuplicateKeyPass(const Codec& map, JsonReader& in, void* entries, Decoder& d);
// record_parallel.cc
bool ReadItemsInParallel(JsonReader& in, const Codec& list, void* items, Decoder& d,
                         const void* fresh);
// record_validate.cc
void CheckList(const Codec& c, JsonReader& in, JsonDecoder& d);
void CheckNested(const Codec& c, JsonReader& in, JsonDecoder& d);
bool ValidateWithoutBuilding(const Codec& c, JsonReader& in, const Decoder& d);

// The built-in kinds most members hold, read by the walk itself rather than through their
// kind's table (one indirect call less per member, and the reading inlined). False: not one
// of them.
[[gnu::always_inline]] inline bool ReadBuiltIn(std::size_t scalar, JsonReader& in, char* at,
                                               JsonDecoder& d) {
  switch (scalar) {
    case kBool:
      BoolKind::Read(in, *reinterpret_cast<bool*>(at), d);
      return true;
    case kInt32:
      IntegerKind<std::int32_t>::Read(in, *reinterpret_cast<std::int32_t*>(at), d);
      return true;
    case kInt64:
      IntegerKind<std::int64_t>::Read(in, *reinterpret_cast<std::int64_t*>(at), d);
      return true;
    case kTime:
      TimeKind::Read(in, *reinterpret_cast<Time*>(at), d);
      return true;
    default:
      return false;
  }
}

// Reads member `m` of a record: lists and nested records straight to their walk, built-in
// kinds inlined, any other kind through its table.
[[gnu::always_inline]] inline void ReadMember(const Slot& m, JsonReader& in, char* at, Decoder& d) {
  if (m.nested != nullptr) return ReadRecord(*m.nested, *m.codec, in, at, d);
  if (m.list) return ReadList(*m.codec, in, at, d);
  if (!ReadBuiltIn(m.scalar, in, at, d)) Read(*m.codec, in, at, d);
}
// The same, decoded in place so that it ends as reading into a copy of `baseline` would.
[[gnu::always_inline]] inline void ReplaceMember(const Slot& m, JsonReader& in, char* at,
                                                 const char* baseline, Decoder& d) {
  if (m.trivial) {
    std::memcpy(at, baseline, m.codec->size);
    if (!ReadBuiltIn(m.scalar, in, at, d)) Read(*m.codec, in, at, d);
    return;
  }
  if (m.scalar == kTime) {
    return TimeKind::Replace(in, *reinterpret_cast<Time*>(at),
                             *reinterpret_cast<const Time*>(baseline), d);
  }
  if (m.nested != nullptr) return ReplaceRecord(*m.nested, *m.codec, in, at, baseline, d);
  if (m.list) return ReplaceList(*m.codec, in, at, baseline, d);
  ReplaceInto(*m.codec, in, at, baseline, d);
}

// Checks member `m` without storing it, lists and nested records straight by their walk.
[[gnu::always_inline]] inline void CheckMember(const Slot& m, JsonReader& in, Decoder& d) {
  if (m.nested != nullptr) return CheckNested(*m.codec, in, d);
  if (m.list) return CheckList(*m.codec, in, d);
  // A time costs more to check by its kind than by validating it without building it.
  if (m.scalar == kTime && ValidateWithoutBuilding(*m.codec, in, d)) return;
  Check(*m.codec, in, d);
}

// The member that `key` fills (KeyIndex::kNone: none), `hint` tried first. `text_begin` and
// `text_end` bound the input text, which `key` may stand in.
[[gnu::always_inline]] inline std::size_t MemberOfKey(const KeyIndex& index, std::size_t n,
                                                      std::string_view key, std::size_t hint,
                                                      std::uintptr_t text_begin,
                                                      std::uintptr_t text_end) {
  // Replies keep the declared order, leaving out some members: the member after the previous
  // one comes first, then those after it.
  std::size_t i = hint;
  const auto at = reinterpret_cast<std::uintptr_t>(key.data());
  if (at >= text_begin && at + 16 <= text_end) {
    if (index.unique()) {
      while (i < n && !index.IsInText(i, key)) ++i;
    } else if (i < n && !index.IsInText(i, key)) {
      i = n;
    }
  } else if (index.unique()) {
    while (i < n && !index.Is(i, key)) ++i;
  } else if (i < n && !index.Is(i, key)) {
    i = n;
  }
  return i == n ? index.Find(key, hint) : i;
}

// Whether member `i` is stored, by the bits of a selection (null: all are).
inline bool Stored(const std::uint64_t* kept, std::size_t i) {
  return kept == nullptr || ((kept[i / 64] >> (i % 64)) & 1) != 0;
}

// Reads the object at `in` into `record`, key by key in input order. kReplace: decodes in place so
// that it ends as reading into a copy of `baseline` would (each member given is decoded in place
// as if it were the baseline's, every member not given is set to the baseline's). kCheck: every
// member is read by its rules, and stored nowhere (`record` is null). A member given twice (by one
// key or by keys that differ in case) makes the walk ask for the duplicate-key pass
// (Decoder::SawDuplicateKey).
template <Mode kMode>
void Walk(const RecordTable& table, JsonReader& in, char* record, const char* baseline,
          Decoder& d) {
  if (!in.BeginObject()) return;
  const RecordTable::Layout& t = table.layout();
  const std::size_t n = t.members.size();
  const std::uint64_t* kept = kMode == Mode::kCheck ? nullptr : d.KeptOf(table);
  // Whether each of the first kTracked members is stored.
  const std::uint64_t kept_first = kept != nullptr ? kept[0] : ~std::uint64_t{0};
  if (kMode != Mode::kReplace && n > kTracked) d.SawDuplicateKey();
  std::uint64_t filled = 0;  // the first kTracked members given
  std::size_t hint = 0;
  std::string_view key;
  const auto text_begin = reinterpret_cast<std::uintptr_t>(in.text().data());
  const std::uintptr_t text_end = text_begin + in.text().size();
  d.Enter(table.name(), {});
  for (bool first = true;; first = false) {
    // The member expected next, found by its key's block in place; else the key as the reader
    // reads it.
    const char* expected = in.PeekKey(first);
    std::size_t i = expected != nullptr ? t.index.MatchAt(expected, hint, n) : KeyIndex::kNone;
    if (i != KeyIndex::kNone) {
      in.TakeKey(expected, t.index.size(i));
    } else {
      if (!in.NextMember(key, first)) break;
      i = MemberOfKey(t.index, n, key, hint, text_begin, text_end);
    }
    if (i == KeyIndex::kNone) {
      in.Skip();
      continue;
    }
    // Decoding in place takes records of at most kTracked members (ReplaceRecord).
    const bool tracked = kMode == Mode::kReplace || i < kTracked;
    const bool store =
        kMode != Mode::kCheck && (tracked ? ((kept_first >> i) & 1) != 0 : Stored(kept, i));
    if (tracked) {
      const std::uint64_t bit = std::uint64_t{1} << i;
      if (filled & bit) d.SawDuplicateKey();
      filled |= bit;
    }
    hint = i + 1;
    const Slot& m = t.members[i];
    if (m.text && in.Peek() == JsonToken::kString) {
      // A text given as a text, straight into the member (where the walk is matters only to a
      // member that fails, and a text read fails only on syntax).
      if (store) {
        in.ReadString(*reinterpret_cast<std::string*>(record + m.offset));
      } else {
        in.SkipString();
      }
      continue;
    }
    d.MoveToMember(m.key);
    if (!store) {
      CheckMember(m, in, d);
      continue;
    }
    d.OfferListHint(&t.hints[i]);
    if constexpr (kMode == Mode::kReplace) {
      ReplaceMember(m, in, record + m.offset, baseline + m.offset, d);
    } else {
      ReadMember(m, in, record + m.offset, d);
    }
    d.OfferListHint(nullptr);
  }
  d.Leave();
  if constexpr (kMode == Mode::kReplace) {
    // The members kept but not given are as in the baseline; those a selection drops are left
    // as they were.
    const std::uint64_t all = n == kTracked ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    for (std::uint64_t rest = kept_first & all & ~filled; rest != 0; rest &= rest - 1) {
      const Slot& m = t.members[static_cast<std::size_t>(std::countr_zero(rest))];
      // Texts and plain scalars are set inline, other kinds by their table.
      if (m.text) {
        ResetText(record + m.offset, baseline + m.offset);
      } else if (m.trivial) {
        std::memcpy(record + m.offset, baseline + m.offset, m.codec->size);
      } else {
        m.codec->assign(record + m.offset, baseline + m.offset);
      }
    }
  }
}

// Each mode is compiled once, in the file of its job: kRead in record_decode.cc, kReplace in
// record_decode_in_place.cc, kCheck in record_validate.cc.
extern template void Walk<Mode::kRead>(const RecordTable&, JsonReader&, char*, const char*,
                                       Decoder&);
extern template void Walk<Mode::kReplace>(const RecordTable&, JsonReader&, char*, const char*,
                                          Decoder&);
extern template void Walk<Mode::kCheck>(const RecordTable&, JsonReader&, char*, const char*,
                                        Decoder&);

// A null `record`: checked only.
inline void ReadRecordObject(const RecordTable& table, JsonReader& in, void* record, Decoder& d) {
  if (d.duplicate_key_pass()) {
    return ReadRecordInDuplicateKeyPass(table, in, static_cast<char*>(record), d);
  }
  if (record == nullptr) return Walk<Mode::kCheck>(table, in, nullptr, nullptr, d);
  Walk<Mode::kRead>(table, in, static_cast<char*>(record), nullptr, d);
}

// A record of `table` (its kind `c`).
inline void ReadRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value,
                       Decoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) return;
  ReadRecordObject(table, in, value, d);
}

// ---------------------------------------------------------------------------------------------
// The functions of the composite kinds' tables (kOptionalFunctions, kListFunctions,
// kMapFunctions, kRecordFunctions in record.cc), each in the file of its job.

// record_encode.cc
void WriteOptional(const Codec& c, JsonWriter& out, const void* value);
void WriteList(const Codec& c, JsonWriter& out, const void* value);
void WriteMap(const Codec& c, JsonWriter& out, const void* value);
void WriteNested(const Codec& c, JsonWriter& out, const void* value);
bool OptionalIsEmpty(const Codec& c, const void* value);
bool ListIsEmpty(const Codec& c, const void* value);
bool MapIsEmpty(const Codec& c, const void* value);
bool NeverEmpty(const Codec& c, const void* value);
// record_decode.cc
void ReadOptional(const Codec& c, JsonReader& in, void* value, JsonDecoder& d);
void ReadMap(const Codec& c, JsonReader& in, void* value, JsonDecoder& d);
void ReadNested(const Codec& c, JsonReader& in, void* value, JsonDecoder& d);
// record_decode_in_place.cc
void ReplaceOptional(const Codec& c, JsonReader& in, void* value, const void* baseline,
                     JsonDecoder& d);
void ReplaceNested(const Codec& c, JsonReader& in, void* value, const void* baseline,
                   JsonDecoder& d);
// record_validate.cc
void CheckOptional(const Codec& c, JsonReader& in, JsonDecoder& d);
void CheckMap(const Codec& c, JsonReader& in, JsonDecoder& d);

}  // namespace base::detail
