#pragma once
// A SIMD structural scan of a JSON list: where its items begin and end, found 64 bytes at a time
// (SSE2, AVX2 with carry-less multiplication where the processor has them, and a scalar fallback
// elsewhere), so that a long list can be shared out to be read in parallel (record_parallel.h).
#include <cstddef>
#include <string_view>
#include <vector>

namespace base::detail {

// The positions of the commas between the items of the list whose first item (or closing bracket)
// is at `pos` of `text`, and of its closing bracket; false when the text ends first, a closing
// brace ends it, or an item goes on for more than about `max_item` bytes. The scan follows only
// strings, escapes and brackets: the readers of the items check every byte in any case.
bool FindItemCommas(std::string_view text, std::size_t pos, std::size_t max_item,
                    std::vector<std::size_t>& commas, std::size_t& close);

// Tests: the scan with AVX2 (processors with 32-byte vectors and carry-less multiplication) or the
// portable one (SSE2, else the scalar fallback); false when AVX2 was asked for and this processor
// lacks it (the portable scan is then taken).
bool SetSimdScanForTest(bool avx2);

}  // namespace base::detail
