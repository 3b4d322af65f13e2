#include "base/json/json_list_writer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "base/json/internal/json_writer_internal.h"
#include "base/json/json_writer.h"
#include "base/threads/thread_pool.h"

namespace base {
namespace {

std::atomic<std::size_t> parallel_list_bytes{detail::kParallelListBytes};
std::atomic<std::size_t> list_piece_bytes{detail::kListPieceBytes};

}  // namespace

namespace detail {

void SetParallelListSizesForTest(std::size_t probe, std::size_t parallel, std::size_t piece) {
  list_probe_bytes.store(probe, std::memory_order_relaxed);
  parallel_list_bytes.store(parallel, std::memory_order_relaxed);
  list_piece_bytes.store(piece, std::memory_order_relaxed);
}

void WriteRestOfList(JsonWriter& out, std::size_t next, std::size_t count, std::size_t written,
                     const std::function<void(JsonWriter&, std::size_t, std::size_t)>& write) {
  const std::size_t rest = count - next;
  // The rest is guessed to be as long, item for item, as the items so far.
  const double projected =
      static_cast<double>(written) / static_cast<double>(next) * static_cast<double>(rest);
  const std::size_t width = ParallelWidth();
  // A list inside a piece is written where it is.
  if (width <= 1 || InParallelWork() || rest < 2 ||
      projected < static_cast<double>(parallel_list_bytes.load(std::memory_order_relaxed))) {
    write(out, next, count);
    return;
  }
  // A couple of pieces for every thread, so that threads that finish early take more.
  const double piece_bytes = static_cast<double>(
      std::max<std::size_t>(1, list_piece_bytes.load(std::memory_order_relaxed)));
  const std::size_t by_size = static_cast<std::size_t>(projected / piece_bytes);
  const std::size_t pieces = std::min({rest, 2 * width, std::max<std::size_t>(2, by_size)});
  std::vector<JsonWriter> written_pieces(pieces);
  // Each piece reserves capacity up front for its share of the guess and an eighth more;
  // capacity it does not use goes back when it is joined.
  const auto share = static_cast<std::size_t>(projected / static_cast<double>(pieces));
  const std::size_t capacity = share + share / 8;
  ParallelFor(pieces, [&](std::size_t k) {
    JsonWriter piece = out.Piece(k > 0, capacity);
    write(piece, next + rest * k / pieces, next + rest * (k + 1) / pieces);
    written_pieces[k] = std::move(piece);
  });
  for (JsonWriter& piece : written_pieces) out.Join(std::move(piece));
}

}  // namespace detail
}  // namespace base
