#pragma once
// The writer's quoting by its portable road, for tests that hold it to the road taken here.
#include <string>
#include <string_view>

namespace base::detail {

// QuoteJson one byte at a time, as a processor without SSE2 quotes.
std::string QuoteJsonByteByByte(std::string_view text, bool escape_html);

}  // namespace base::detail
