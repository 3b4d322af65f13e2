#pragma once
// Long lists written in parallel. A list's first items are written as they come; when they
// show the list to be long (the rest would come to many kilobytes) and the processor has more
// than one core, the rest is cut into pieces of consecutive items, each written into a writer of
// its own at the list's depth (JsonWriter::Piece) on the pool's threads
// (base/threads/thread_pool.h), and the pieces are joined in order. The text is the same byte for
// byte either way.
#include <atomic>
#include <cstddef>
#include <functional>

#include "base/json/json_writer.h"

namespace base {
namespace detail {

// How many bytes a list's first items are written into before the list is looked at; from how
// many bytes on its rest (guessed from the first items) is written in parallel, and how large a
// piece is at least. Below that, writing the rest here costs less than handing it out: waking the
// pool's threads, and their reading of records just read on this thread and still in its cache.
// A page of a listing (about 360 KiB of text) is written faster here, page after page, than in
// parallel.
inline constexpr std::size_t kListProbeBytes = std::size_t{16} << 10;
inline constexpr std::size_t kParallelListBytes = std::size_t{512} << 10;
inline constexpr std::size_t kListPieceBytes = std::size_t{32} << 10;
inline std::atomic<std::size_t> list_probe_bytes{kListProbeBytes};

// Writes the items [next, count) of the list open in `out`, after the `written` bytes of the
// items [0, next) (next >= 1) written there by the caller: `write(writer, begin, end)` writes the
// items [begin, end) into `writer`, which is `out` or a piece of it.
void WriteRestOfList(JsonWriter& out, std::size_t next, std::size_t count, std::size_t written,
                     const std::function<void(JsonWriter&, std::size_t, std::size_t)>& write);

// The path every list's items take: `write_item(writer, i)` writes item i.
template <class Items, class WriteItem>
void WriteListItems(JsonWriter& out, const Items& items, WriteItem write_item) {
  const std::size_t count = items.size();
  const std::size_t probe = list_probe_bytes.load(std::memory_order_relaxed);
  const std::size_t start = out.written();
  std::size_t i = 0;
  while (i < count) {
    write_item(out, items[i++]);
    if (out.written() - start >= probe) break;
  }
  if (i == count) return;
  WriteRestOfList(out, i, count, out.written() - start,
                  [&items, &write_item](JsonWriter& writer, std::size_t begin, std::size_t end) {
                    for (std::size_t k = begin; k < end; ++k) write_item(writer, items[k]);
                  });
}

}  // namespace detail
}  // namespace base
