// Date-time texts: reading never crashes, and a text that reads is written in the one UTC form,
// which reads back as the same instant.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "core/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::Bytes(data, size));
  auto time = core::ParseDateTime(text);
  if (!time.ok()) return 0;
  const std::int64_t year = time->UTC().Civil().year;
  if (year < 0 || year > 9999) return 0;  // a zone moved it out of the four-digit years
  const std::string written = core::FormatDateTime(*time);
  fuzz::Check(written.size() == 24 && written.back() == 'Z', "a date-time is written in UTC");
  auto again = core::ParseDateTime(written);
  fuzz::Check(again.ok(), "a written date-time reads back");
  fuzz::Check(core::FormatDateTime(*again) == written, "a written date-time is stable");
  return 0;
}
