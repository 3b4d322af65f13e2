// A job payload as the service sends it: one Job, or a page of them (JobList).
#include <cstddef>
#include <cstdint>

#include "check.h"
#include "orbitra/payloads_job.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Bytes(data, size);
  fuzz::CheckRecordRoundTrip<orbitra::Job>(bytes);
  fuzz::CheckRecordRoundTrip<orbitra::JobList>(bytes);
  return 0;
}
