#pragma once
// The writer's quoting by its portable road, and the sizes at which lists are written in pieces,
// for tests that hold the writer to the roads taken here.
#include <cstddef>
#include <string>
#include <string_view>

namespace base::detail {

// QuoteJson one byte at a time, as a processor without SSE2 quotes.
std::string QuoteJsonByteByByte(std::string_view text, bool escape_html);

// How many bytes of a list's first items are written before it is looked at, from how many
// bytes on its rest is written in pieces, and how large a piece is at least (in bytes, as
// guessed from the first items). Tests make them small to take the road of pieces with short
// lists.
void SetListPiecesForTest(std::size_t probe, std::size_t parallel, std::size_t piece);

}  // namespace base::detail
