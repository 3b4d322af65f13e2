// An action payload as the service sends it: one Action, or a page of them (ActionList).
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "orbitra/payloads_action.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::CheckRecordRoundTrip<orbitra::Action>(bytes);
  fuzz::CheckRecordRoundTrip<orbitra::ActionList>(bytes);
  return 0;
}
