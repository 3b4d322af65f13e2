// Decoding in place (DecodeOptions::in_place): a value read before is decoded in place so that it
// ends as a fresh value read by a plain decoding would, keeping the capacity its texts, lists and
// records hold.
#include "base/records/internal/record_walk.h"
#include "base/records/record.h"

namespace base::detail {

template void Walk<Mode::kReplace>(const RecordTable&, JsonReader&, char*, const char*, Decoder&);

// A list given as a list is read into the items there (ReadItems); anything else starts from a
// copy of `baseline`.
void ReplaceList(const Codec& c, JsonReader& in, void* value, const void* baseline,
                 JsonDecoder& d) {
  if (in.Peek() != JsonToken::kArray) {
    c.assign(value, baseline);
    return ReadList(c, in, value, d);
  }
  ReadItems(c, in, MutableItemsOf(c, value), Decoder::Of(d), true);
}

// A present value is read into; one that null or a failure leaves, or one not there yet, starts
// from `baseline`.
void ReplaceOptional(const Codec& c, JsonReader& in, void* value, const void* baseline,
                     JsonDecoder& d) {
  const JsonToken token = in.Peek();
  if (token == JsonToken::kNull || token == JsonToken::kError || !c.storage->present(value)) {
    c.assign(value, baseline);
    return ReadOptional(c, in, value, d);
  }
  ReplaceInto(*c.item, in, c.storage->make_present(value),
              c.storage->present(baseline) ? c.storage->contents(baseline) : c.item->fresh(), d);
}

// The duplicate-key pass and records of more than 64 members start from a copy of `baseline`.
void ReplaceRecord(const RecordTable& table, const Codec& c, JsonReader& in, void* value,
                   const void* baseline, Decoder& d) {
  if (in.Peek() != JsonToken::kObject || d.duplicate_key_pass() || table.size() > kTracked) {
    c.assign(value, baseline);
    return ReadRecord(table, c, in, value, d);
  }
  Walk<Mode::kReplace>(table, in, static_cast<char*>(value), static_cast<const char*>(baseline), d);
}
void ReplaceNested(const Codec& c, JsonReader& in, void* value, const void* baseline,
                   JsonDecoder& d) {
  ReplaceRecord(c.storage->record(), c, in, value, baseline, Decoder::Of(d));
}

// ---------------------------------------------------------------------------------------------
// Entry point

Error DecodeInPlace(std::string_view text, void* value, const Codec& codec, bool whole,
                    const JsonSelection* kept) {
  const void* fresh = codec.fresh();
  {
    JsonReader in(text);
    Decoder d(false, kept);
    in.SkipBlanks();
    ReplaceInto(codec, in, value, fresh, d);
    if (!in.Finish(whole)) {
      codec.assign(value, fresh);
      return in.error();
    }
    if (!d.saw_duplicate_key()) return d.error();
  }
  // Keys given twice: the duplicate-key pass, from a fresh value.
  codec.assign(value, fresh);
  JsonReader in(text);
  Decoder d(true, kept);
  in.SkipBlanks();
  Read(codec, in, value, d);
  if (!in.Finish(whole)) {
    codec.assign(value, fresh);
    return in.error();
  }
  return d.error();
}

}  // namespace base::detail
