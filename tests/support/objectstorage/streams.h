#pragma once
// Streams of chosen capabilities over bytes in memory, for the probes and body handling of the
// object-storage client. The state is shared with the test, which can watch the position, count
// seeks, make a seek fail or close the stream.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objectstorage/internal/sdkio/io.h"

namespace support::objectstorage {

struct StreamState {
  std::string data;
  std::int64_t position = 0;
  int seeks = 0;              // seeks asked for, failed ones included
  int fail_seek_at = 0;       // the seek (counted from 1) that fails; 0: none
  std::int64_t reported = 0;  // what Len reports, for streams that report a length
  bool closed = false;
};

// The text of the error a failing seek gives.
inline constexpr std::string_view kSeekFailure = "seek failed";

// A stream with the capabilities named by the letters of `caps`: r read, s seek, c close, l report
// a length. Every combination that includes r is offered, and "s" and "l" alone.
std::shared_ptr<::objectstorage::sdkio::Stream> NewStream(
    std::string_view caps, const std::shared_ptr<StreamState>& state);

// A reader, seeker and closer over the text, at its start.
std::shared_ptr<::objectstorage::sdkio::Stream> NewStream(std::string_view caps, std::string data);

}  // namespace support::objectstorage
