// Reading: the walk that fills records, lists, maps and optional values from the tokens of
// base/json/json_reader.h (DecodeJson).
#include <algorithm>
#include <atomic>
#include <string>
#include <unordered_set>

#include "base/records/internal/record_walk.h"
#include "base/records/record.h"
#include "base/records/record_parallel.h"

namespace base::detail {

template void Walk<Mode::kRead>(const RecordTable&, JsonReader&, char*, const char*, Decoder&);

// Whether a list, map or record (`want`) stands at `in`. Else null is read (`null` set), and any
// other kind reported as not what the member holds and passed over.
bool Opens(const Codec& c, JsonReader& in, JsonToken want, JsonDecoder& d, bool& null) {
  const JsonToken token = in.Peek();
  null = token == JsonToken::kNull;
  if (null) {
    in.ReadNull();
    return false;
  }
  if (token != want) {
    Mismatch(in, token, KindOf(c).one, d);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Lists

// Reads the list at `in` (a bracket stands there) into the std::vector at `items`. A list read as
// a record's member reserves capacity at once for about as many items as that member's list held
// last time (a reply's records tend to be alike, page after page). A long list is read in
// parallel (ReadItemsInParallel), with the same outcome.
//
// `replace` (decoding in place): the items already there are read into, as if each started fresh,
// further items are added and those left over dropped; the capacity is kept. A list of booleans
// starts afresh.
void ReadItems(const Codec& list, JsonReader& in, void* items, Decoder& d, bool replace) {
  const Storage& s = *list.storage;
  const Codec& item = *list.item;
  const bool bits = s.data == nullptr;
  if (bits) replace = false;
  std::atomic<std::size_t>* hint = d.TakeListHint();
  if (!replace) s.resize(items, 0);
  if (!in.BeginArray()) return s.resize(items, 0);
  const std::size_t expected = hint != nullptr ? hint->load(std::memory_order_relaxed) : 0;
  if (expected != 0 && s.capacity(items) < expected) s.reserve(items, expected);
  const bool read = !bits && !d.in_chunk() && MayReadInParallel(in.text().size() - in.offset()) &&
                    ReadItemsInParallel(in, list, items, d, replace ? item.fresh() : nullptr);
  std::size_t n = 0;  // the items read
  if (read) {
    n = s.size(items);
  } else {
    // Items [had, size) are fresh ones made ahead, filling the capacity reserved, so that the
    // list storage is called once per growth rather than once per item.
    const std::size_t had = s.size(items);
    std::size_t size = had;
    const void* fresh = replace ? item.fresh() : nullptr;
    const bool texts = &item == &kScalars[kText];
    const RecordTable* records = NestedTable(item);
    char* data = bits ? nullptr : static_cast<char*>(s.data(items));
    d.EnterItem(0);
    for (bool more = in.NextItem(true); more; more = in.NextItem(false), ++n) {
      d.MoveToItem(n);
      if (bits) {
        bool bit = false;
        Read(item, in, &bit, d);
        s.push_bit(items, bit);
        continue;
      }
      if (n >= size) {
        size = std::max(n + 1, s.capacity(items));
        s.resize(items, size);
        data = static_cast<char*>(s.data(items));
      }
      char* at = data + n * item.size;
      if (texts && in.Peek() == JsonToken::kString) {
        // A text given as a text, decoded in place into the one there or into a new one alike.
        in.ReadString(*reinterpret_cast<std::string*>(at));
      } else if (records != nullptr) {
        n < had ? ReplaceRecord(*records, item, in, at, fresh, d)
                : ReadRecord(*records, item, in, at, d);
      } else if (n < had) {
        ReplaceInto(item, in, at, fresh, d);
      } else {
        Read(item, in, at, d);
      }
    }
    d.Leave();
    if (!bits && size != n) s.resize(items, n);
  }
  if (hint != nullptr) {
    // A longer list raises the guess at once; shorter ones lower it by halves. The guess is only
    // written when it changes: the chunks of a long list read their items' lists in parallel, and
    // a guess that stays (lists alike) then costs no thread the others' writes.
    const std::size_t guess = n >= expected ? n : n + (expected - n) / 2;
    if (guess != expected) hint->store(guess, std::memory_order_relaxed);
  }
  // No more spare capacity than growing one item at a time would leave.
  if (replace) return;
  const std::size_t capacity = s.capacity(items);
  if (capacity > 2 * n && (capacity - n) * item.size > 256) s.shrink(items);
}

void ReadList(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kArray, d, null)) {
    if (null) MakeFresh(c, value);
    return;
  }
  ReadItems(c, in, MutableItemsOf(c, value), Decoder::Of(d), false);
}

// ---------------------------------------------------------------------------------------------
// Maps

// An object's entries, into the std::map at `entries` (null: checked only). Into an empty map,
// and outside the duplicate-key pass, they are read as they come: a key given twice makes the
// text be read again by the duplicate-key pass (Decoder::SawDuplicateKey). Else the object's keys
// are indexed first: of a key given twice only the later one is read
// (ReadEntriesInDuplicateKeyPass).
void ReadEntries(const Codec& map, JsonReader& in, void* entries, Decoder& d) {
  const Codec& item = *map.item;
  if (!in.BeginObject()) return;
  if (d.duplicate_key_pass() || (entries != nullptr && map.storage->size(entries) != 0)) {
    return ReadEntriesInDuplicateKeyPass(map, in, entries, d);
  }
  std::string_view key;
  bool added = false;
  const std::string* stored = nullptr;
  std::unordered_set<std::string> seen;  // checking: the keys, for the path and duplicates
  for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
    void* value = EntryToRead(map, entries, key, added, stored);
    if (value == nullptr) {
      auto [at, first] = seen.emplace(key);
      added = first;
      stored = &*at;
    }
    if (!added) d.SawDuplicateKey();
    d.EnterEntry(*stored);
    value != nullptr ? Read(item, in, value, d) : Check(item, in, d);
    d.Leave();
  }
}

void ReadMap(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  bool null = false;
  if (!Opens(c, in, JsonToken::kObject, d, null)) {
    if (null) MakeFresh(c, value);
    return;
  }
  ReadEntries(c, in, MutableItemsOf(c, value), Decoder::Of(d));
}

// ---------------------------------------------------------------------------------------------
// Optional values: null makes them absent; a present value is read into.

void ReadOptional(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  JsonToken token = in.Peek();
  if (token == JsonToken::kError) return;
  if (token == JsonToken::kNull) {
    in.ReadNull();
    return MakeFresh(c, value);
  }
  Read(*c.item, in, c.storage->make_present(value), d);
}

// ---------------------------------------------------------------------------------------------
// Nested records: null leaves them as they are.

void ReadNested(const Codec& c, JsonReader& in, void* value, JsonDecoder& d) {
  ReadRecord(c.storage->record(), c, in, value, Decoder::Of(d));
}

// ---------------------------------------------------------------------------------------------
// Entry point

// Reads the first value of `text` (unless `first_value`, the only one) into `value`, straight from
// the tokens, first into a copy of it. Text that is not JSON changes nothing and gives the syntax
// error. In place, the value is read into as it is (DecodeInPlace).
Error Decode(std::string_view text, void* value, const Codec& codec, const TopOps& top,
             const DecodeOptions& options) {
  const bool whole = !options.first_value;
  const JsonSelection* keep =
      options.keep != nullptr && !options.keep->empty() ? options.keep : nullptr;
  if (options.in_place) return DecodeInPlace(text, value, codec, whole, keep);
  for (bool duplicate_key_pass : {false, true}) {
    void* read = top.copy(value);
    JsonReader in(text);
    Decoder d(duplicate_key_pass, keep);
    in.SkipBlanks();
    Read(codec, in, read, d);
    if (!in.Finish(whole)) {
      top.drop(read);
      return in.error();
    }
    if (!duplicate_key_pass && d.saw_duplicate_key()) {
      top.drop(read);
      continue;
    }
    top.adopt(value, read);
    return d.error();
  }
  return {};
}

}  // namespace base::detail
