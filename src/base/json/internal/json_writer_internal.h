#pragma once
// The writer's quoting by its scalar fallback, and the sizes at which lists are written in
// parallel, for tests that hold the writer to the paths taken here.
#include <cstddef>
#include <string>
#include <string_view>

namespace base::detail {

// QuoteJson one byte at a time, as a processor without SSE2 quotes.
std::string QuoteJsonByteByByte(std::string_view text, bool escape_html);

// How many bytes of a list's first items are written before it is looked at, from how many
// bytes on its rest is written in parallel, and how large a piece is at least (in bytes, as
// guessed from the first items). Tests make them small to write short lists in parallel.
void SetParallelListSizesForTest(std::size_t probe, std::size_t parallel, std::size_t piece);

}  // namespace base::detail
