// Long lists read in pieces at once: each piece (base/list_pieces.h) by a reader and a walk of its
// own, straight into the items' places.
#include <cstddef>

#include "base/list_pieces.h"
#include "base/record.h"
#include "base/record_walk.h"

namespace base::detail {
namespace {

// One list being read in pieces.
struct ListReading {
  const JsonReader* in;  // standing at the list's first item
  const Decoder* d;
  char* items;  // of the list's length
  std::size_t stride;
  const Codec* item;
  const void* fresh;  // replacing: what each item is read as if it started from
};

// Reads one piece of the list: its reader must end where the next piece begins.
template <bool kReplace>
bool ReadPiece(void* context, const ListPiece& piece, bool& repeated) {
  const ListReading& list = *static_cast<const ListReading*>(context);
  JsonReader r = list.in->Fork(piece.start);
  Decoder pd = list.d->Piece();
  for (std::size_t j = piece.first; j < piece.first + piece.count; ++j) {
    if (j > piece.first && !r.NextItem(false)) return false;
    char* at = list.items + j * list.stride;
    if constexpr (kReplace) {
      ReplaceInto(*list.item, r, at, list.fresh, pd);
    } else {
      Read(*list.item, r, at, pd);
    }
  }
  r.SkipBlanks();
  repeated = pd.saw_repeat();
  return !r.failed() && pd.error().ok() && r.offset() == piece.end;
}

}  // namespace

// Reads the items of the list at `in` (its bracket consumed) in pieces at once, each piece by a
// reader and a walk of its own, straight into the items' places. True when every piece was read
// without a failure of any kind, `in` then standing after the list; false when the list is to be
// read in one go (a list too short to share out, anything unusual, or a failure in any piece:
// reading the whole list again from its start then gives the values and the first failure
// exactly as reading it in one go does), `items` then empty and `in` where it was.
// `fresh` (replacing reads): the items already there are read into, as if they started from
// `fresh`; else `items` comes empty.
bool ReadItemsInPieces(JsonReader& in, const Codec& list, void* items, Decoder& d,
                       const void* fresh) {
  const Storage& s = *list.storage;
  ListPieces split;
  if (!SplitList(in.text(), in.offset(), split)) return false;
  s.resize(items, split.items);
  ListReading reading{&in,       &d,   static_cast<char*>(s.data(items)), list.item->size,
                      list.item, fresh};
  bool repeated = false;
  if (!ReadPieces(split, fresh != nullptr ? &ReadPiece<true> : &ReadPiece<false>, &reading,
                  repeated)) {
    s.resize(items, 0);
    return false;
  }
  if (repeated) d.SawRepeat();
  in.Seek({split.close, in.Here().depth});
  in.NextItem(false);  // the closing bracket
  return true;
}

}  // namespace base::detail
