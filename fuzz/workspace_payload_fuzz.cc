// A workspace payload as the service sends it: one WorkspaceResponse, or a page of them
// (WorkspaceResponseList).
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "orbitra/payloads_workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::CheckValueText(bytes);
  fuzz::CheckValueTextsInTurn(bytes);
  fuzz::CheckRecordRoundTrip<orbitra::WorkspaceResponse>(bytes);
  fuzz::CheckRecordRoundTrip<orbitra::WorkspaceResponseList>(bytes);
  // A listing keeps a few members of each workspace and only checks the rest.
  static const base::JsonSelection keep =
      base::Keep<orbitra::WorkspaceResponse>(
          {&orbitra::WorkspaceResponse::Name, &orbitra::WorkspaceResponse::WorkspaceStatus})
          .Keep<orbitra::WorkspaceStatusResponse>({&orbitra::WorkspaceStatusResponse::Frozen});
  fuzz::CheckReadWithSelection<orbitra::WorkspaceResponse>(bytes, keep);
  fuzz::CheckReadWithSelection<orbitra::WorkspaceResponseList>(bytes, keep);
  return 0;
}
