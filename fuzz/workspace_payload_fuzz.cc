// A workspace payload as the service sends it: one WorkspaceResponse, or a page of them
// (WorkspaceResponseList).
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "orbitra/payloads_workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::CheckRecordRoundTrip<orbitra::WorkspaceResponse>(bytes);
  fuzz::CheckRecordRoundTrip<orbitra::WorkspaceResponseList>(bytes);
  return 0;
}
