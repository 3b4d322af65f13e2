// Long lists read in parallel: the list is split into chunks of consecutive items by the SIMD
// structural scan, and each chunk is read on the thread pool by a reader and a walk of its own,
// straight into the items' places.
#include "base/records/record_parallel.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "base/json/json_reader.h"
#include "base/json/structural_scan.h"
#include "base/records/internal/record_walk.h"
#include "base/records/record.h"
#include "base/threads/thread_pool.h"

namespace base::detail {

std::atomic<std::size_t> parallel_read_bytes{kParallelReadBytes};
std::atomic<std::size_t> lists_read_in_parallel{0};

void SetParallelReadBytesForTest(std::size_t bytes) {
  parallel_read_bytes.store(bytes == 0 ? kParallelReadBytes : bytes, std::memory_order_relaxed);
}

namespace {

// Consecutive items of a list: items [first, first + count); the first begins at `start`, and
// after the last one (and the blanks after it) a reader stands at `end`, on the comma before the
// next chunk or on the list's closing bracket.
struct ListChunk {
  std::size_t first = 0;
  std::size_t count = 0;
  std::size_t start = 0;
  std::size_t end = 0;
};

struct ListChunks {
  std::vector<ListChunk> chunks;
  std::size_t items = 0;  // in the whole list
  std::size_t close = 0;  // the offset of the list's closing bracket
};

// Lists with an item of more bytes than this are read on one thread.
constexpr std::size_t kMaxChunkItem = 128 * 1024;

// The items of the list whose first item (or closing bracket) is at `pos` of `text`, split into
// chunks for the threads ParallelFor may use. False when the list is to be read on one thread:
// one thread, fewer bytes than the threshold, fewer than two items, or anything the structural
// scan does not follow (the readers of the chunks check every byte in any case).
bool SplitIntoChunks(std::string_view text, std::size_t pos, ListChunks& out) {
  const std::size_t width = ParallelWidth();
  if (width <= 1) return false;
  // Allocated for each list (only lists of many bytes come here): a thread_local vector kept from
  // one list to the next would keep a very long list's capacity, and its destructor would have the
  // program look up the C library's thread-exit registration (__cxa_thread_atexit_impl) at every
  // start.
  std::vector<std::size_t> commas;
  std::size_t close = 0;
  if (!FindItemCommas(text, pos, kMaxChunkItem, commas, close)) return false;
  if (commas.empty() || close - pos < parallel_read_bytes.load(std::memory_order_relaxed)) {
    return false;
  }
  const std::size_t items = commas.size() + 1;
  // A few chunks per thread, of about the same number of bytes, so that a thread that is done
  // early takes another.
  const std::size_t wanted = std::min(items, width * 4);
  const std::size_t bytes = (close - pos) / wanted;
  out.chunks.clear();
  out.chunks.reserve(wanted);
  ListChunk chunk{0, 0, pos, 0};
  for (std::size_t j = 0; j < commas.size(); ++j) {
    ++chunk.count;
    if (commas[j] - chunk.start >= bytes && out.chunks.size() + 1 < wanted) {
      chunk.end = commas[j];
      out.chunks.push_back(chunk);
      std::size_t next = commas[j] + 1;
      while (next < close && JsonReader::IsBlank(text[next])) ++next;
      chunk = ListChunk{j + 1, 0, next, 0};
    }
  }
  ++chunk.count;
  chunk.end = close;
  out.chunks.push_back(chunk);
  out.items = items;
  out.close = close;
  return out.chunks.size() >= 2;
}

// Reads one chunk of a list: false when anything fails; `duplicate_key` when a key is given twice
// in an object.
using ChunkReader = bool (*)(void* context, const ListChunk& chunk, bool& duplicate_key);

// Reads the chunks of `split` in parallel (ParallelFor), each by `read_chunk`. True when every
// chunk was read; false when any failed or threw, or the threads could not be had.
// `duplicate_key` when a key was given twice in any chunk.
bool ReadChunksInParallel(const ListChunks& split, ChunkReader read_chunk, void* context,
                          bool& duplicate_key) {
  const std::size_t count = split.chunks.size();
  // One flag per chunk (not a vector of bool: the chunks set theirs in parallel).
  std::vector<unsigned char> read(count, 0);
  std::vector<unsigned char> again(count, 0);
  try {
    ParallelFor(count, [&](std::size_t k) {
      bool twice = false;
      try {
        read[k] = read_chunk(context, split.chunks[k], twice);
      } catch (...) {
        // Left unread: reading the list on one thread meets the same fault at its own place.
      }
      again[k] = twice;
    });
  } catch (...) {
    return false;  // the threads could not be had
  }
  duplicate_key = std::find(again.begin(), again.end(), 1) != again.end();
  if (std::find(read.begin(), read.end(), 0) != read.end()) return false;
  lists_read_in_parallel.fetch_add(1, std::memory_order_relaxed);
  return true;
}

// One list being read in parallel.
struct ListReading {
  const JsonReader* in;  // standing at the list's first item
  const Decoder* d;
  char* items;  // of the list's length
  std::size_t stride;
  const Codec* item;
  const void* fresh;  // decoding in place: what each item is read as if it started from
};

// Reads one chunk of the list: its reader must end where the next chunk begins.
template <bool kReplace>
bool ReadChunk(void* context, const ListChunk& chunk, bool& duplicate_key) {
  const ListReading& list = *static_cast<const ListReading*>(context);
  JsonReader r = list.in->Fork(chunk.start);
  Decoder cd = list.d->ForChunk();
  for (std::size_t j = chunk.first; j < chunk.first + chunk.count; ++j) {
    if (j > chunk.first && !r.NextItem(false)) return false;
    char* at = list.items + j * list.stride;
    if constexpr (kReplace) {
      ReplaceInto(*list.item, r, at, list.fresh, cd);
    } else {
      Read(*list.item, r, at, cd);
    }
  }
  r.SkipBlanks();
  duplicate_key = cd.saw_duplicate_key();
  return !r.failed() && cd.error().ok() && r.offset() == chunk.end;
}

}  // namespace

// Reads the items of the list at `in` (its bracket consumed) in parallel, each chunk by a reader
// and a walk of its own, straight into the items' places. True when every chunk was read without
// a failure of any kind, `in` then standing after the list; false when the list is to be read on
// one thread (a list too short to share out, anything unusual, or a failure in any chunk: reading
// the whole list again from its start then gives the values and the first failure exactly as
// reading it on one thread does), `items` then empty and `in` where it was.
// `fresh` (decoding in place): the items already there are read into, as if they started from
// `fresh`; else `items` comes empty.
bool ReadItemsInParallel(JsonReader& in, const Codec& list, void* items, Decoder& d,
                         const void* fresh) {
  const Storage& s = *list.storage;
  ListChunks split;
  if (!SplitIntoChunks(in.text(), in.offset(), split)) return false;
  s.resize(items, split.items);
  ListReading reading{&in,       &d,   static_cast<char*>(s.data(items)), list.item->size,
                      list.item, fresh};
  bool duplicate_key = false;
  if (!ReadChunksInParallel(split, fresh != nullptr ? &ReadChunk<true> : &ReadChunk<false>,
                            &reading, duplicate_key)) {
    s.resize(items, 0);
    return false;
  }
  if (duplicate_key) d.SawDuplicateKey();
  in.Seek({split.close, in.Here().depth});
  in.NextItem(false);  // the closing bracket
  return true;
}

}  // namespace base::detail

namespace base {

void ExpectJsonText(std::size_t bytes) noexcept {
  if (detail::MayReadInParallel(bytes)) WarmParallel();
}

}  // namespace base
