#pragma once
// Long lists read in pieces at once: a quick look over a list's bytes finds where its items
// begin and end, and runs of consecutive items are then read on the processor's cores, each by
// its own reader standing in the same text (record_parallel.cc, ReadItemsInPieces).
#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

namespace base::detail {

// Consecutive items of a list: items [first, first + count); the first begins at `start`, and
// after the last one (and the blanks after it) a reader stands at `end`, on the comma before the
// next piece or on the list's closing bracket.
struct ListPiece {
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t start = 0;
  std::size_t end = 0;
};

struct ListPieces {
  std::vector<ListPiece> pieces;
  std::size_t items = 0;  // in the whole list
  std::size_t close = 0;  // the offset of the list's closing bracket
};

// Lists of fewer bytes than this are read in one go.
inline constexpr std::size_t kListPiecesFrom = 384 * 1024;
extern std::atomic<std::size_t> list_pieces_from;

// True when the rest of the text is long enough to hold a list worth reading in pieces.
[[gnu::always_inline]] inline bool MayReadInPieces(std::size_t rest) {
  return rest >= list_pieces_from.load(std::memory_order_relaxed);
}

// The items of the list whose first item (or closing bracket) is at `pos` of `text`, shared out
// into pieces for the threads ParallelFor may use. False when the list is to be read in one go:
// one thread, fewer bytes than the threshold, fewer than two items, or anything the quick look
// does not follow (the readers of the pieces check every byte in any case).
bool SplitList(std::string_view text, std::size_t pos, ListPieces& out);

// Lists with an item of more bytes than this are read in one go.
inline constexpr std::size_t kMaxPieceItem = 128 * 1024;

// The positions of the commas between the items of the list at `pos` (as SplitList), and of its
// closing bracket; false when the text ends first, a closing brace ends it, or an item goes on
// for more than about `max_item` bytes.
bool FindItemCommas(std::string_view text, std::size_t pos, std::size_t max_item,
                    std::vector<std::size_t>& commas, std::size_t& close);

// Tests: the quick look by its wide road (processors with 32-byte vectors) or by the plain one;
// false when the wide road was asked for and this processor cannot take it (the plain one is
// then taken).
bool SetWideQuickLookForTest(bool wide);

// Reads one piece of a list: false when anything fails; `repeated` when a key is given twice in
// an object.
using PieceReader = bool (*)(void* context, const ListPiece& piece, bool& repeated);

// Reads the pieces of `split` at once (ParallelFor), each by `read_piece`. True when every piece
// was read; false when any failed or threw, or the threads could not be had. `repeated` when a
// key was given twice in any piece.
bool ReadPieces(const ListPieces& split, PieceReader read_piece, void* context, bool& repeated);

// Tests: lists from `bytes` up are read in pieces (0 goes back to kListPiecesFrom).
void SetListPiecesFromForTest(std::size_t bytes);
// How many lists have been read in pieces, every piece without a failure.
extern std::atomic<std::size_t> lists_read_in_pieces;

}  // namespace base::detail
