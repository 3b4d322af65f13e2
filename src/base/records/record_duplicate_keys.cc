// The duplicate-key pass: where a key may be given twice in an object, only the later one counts,
// at the later one's place. The first walk over a text asks for it (Decoder::SawDuplicateKey) when
// it meets a member or an entry twice, and the whole text is then read again this way; a map read
// into one that holds entries already is read this way at once.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/records/internal/record_walk.h"
#include "base/records/record.h"

namespace base::detail {
namespace {

// Of keys given more than once, which occurrences a later one replaces.
std::vector<bool> Replaced(const std::vector<std::string>& keys) {
  std::vector<bool> replaced(keys.size(), false);
  constexpr std::size_t kIndexFrom = 32;
  if (keys.size() < kIndexFrom) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      for (std::size_t j = i + 1; j < keys.size(); ++j) {
        if (keys[i] == keys[j]) {
          replaced[i] = true;
          break;
        }
      }
    }
    return replaced;
  }
  std::unordered_set<std::string_view> later;
  for (std::size_t i = keys.size(); i-- > 0;) {
    if (!later.insert(keys[i]).second) replaced[i] = true;
  }
  return replaced;
}

// The index of an object's keys (its bracket consumed) that records and maps are read by when a
// key may be given twice: the keys that `take` accepts, where each one's value starts, and which
// of them a later occurrence of the same key replaces; the reader then stands after the object.
struct ObjectKeys {
  std::vector<std::string> keys;
  std::vector<JsonReader::Mark> values;
  std::vector<bool> replaced;
  JsonReader::Mark end{};
};
// False on a syntax error.
template <class Take>
bool IndexObjectKeys(JsonReader& in, ObjectKeys& out, Take&& take) {
  std::string_view key;
  for (bool more = in.NextMember(key, true); more; more = in.NextMember(key, false)) {
    if (take(key)) {
      out.keys.emplace_back(key);
      out.values.push_back(in.Here());
    }
    if (!in.Skip()) return false;
  }
  if (in.failed()) return false;
  out.end = in.Here();
  out.replaced = Replaced(out.keys);
  return true;
}

}  // namespace

// A record in the duplicate-key pass: the object's keys are indexed first and, of a key given
// twice, only the later one is read, at the later one's place. A null `record`: checked only.
void ReadRecordInDuplicateKeyPass(const RecordTable& table, JsonReader& in, char* record,
                                  Decoder& d) {
  if (!in.BeginObject()) return;
  const RecordTable::Layout& t = table.layout();
  const std::uint64_t* kept = d.KeptOf(table);
  std::vector<std::size_t> filled;  // the member of each key taken
  ObjectKeys object;
  const bool read = IndexObjectKeys(in, object, [&](std::string_view key) {
    const std::size_t i = t.index.Find(key, 0);
    if (i == KeyIndex::kNone) return false;
    filled.push_back(i);
    return true;
  });
  if (!read) return;
  for (std::size_t k = 0; k < object.keys.size(); ++k) {
    if (object.replaced[k]) continue;
    in.Seek(object.values[k]);
    const Slot& m = t.members[filled[k]];
    d.Enter(table.name(), m.key);
    if (record != nullptr && Stored(kept, filled[k])) {
      Read(*m.codec, in, record + m.offset, d);
    } else {
      Check(*m.codec, in, d);
    }
    d.Leave();
  }
  in.Seek(object.end);
}

// The entries of a map (its bracket consumed) in the duplicate-key pass, into the std::map at
// `entries` (null: checked only).
void ReadEntriesInDuplicateKeyPass(const Codec& map, JsonReader& in, void* entries, Decoder& d) {
  const Codec& item = *map.item;
  bool added = false;
  const std::string* stored = nullptr;
  ObjectKeys object;
  if (!IndexObjectKeys(in, object, [](std::string_view) { return true; })) return;
  for (std::size_t i = 0; i < object.keys.size(); ++i) {
    if (object.replaced[i]) continue;
    in.Seek(object.values[i]);
    void* value = EntryToRead(map, entries, object.keys[i], added, stored);
    d.EnterEntry(object.keys[i]);
    value != nullptr ? Read(item, in, value, d) : Check(item, in, d);
    d.Leave();
  }
  in.Seek(object.end);
}

}  // namespace base::detail
