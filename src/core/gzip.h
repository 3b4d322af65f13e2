#pragma once
// Gzip compression of a request body through a bounded in-memory pipe: one task reads the source
// and compresses it (default level) as fast as the reader takes it. A failure of the source ends
// the compressed stream with that failure; a reader dropped early stops the task at once, and the
// task is joined before the reader is gone.
#include <istream>
#include <memory>

namespace core {

std::shared_ptr<std::istream> NewGzipCompressionReader(std::shared_ptr<std::istream> source);

}  // namespace core
