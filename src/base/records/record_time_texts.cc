// The per-thread cache of time texts that writing a time goes through.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/json/json_list_writer.h"
#include "base/records/internal/record_scalars.h"
#include "base/time/times.h"

namespace base::detail {
namespace {

// The texts of the times a thread wrote last, by a hash of the time: records often hold the
// same time more than once (the zero time, a creation time repeated), and the text is costly to
// make. Only times within the years 0 to 9999 are kept.
class TimeTexts {
 public:
  // The text of `time`, or empty when it is not kept.
  std::string_view Find(const Time& time) const {
    const Entry& entry = entries_[Slot(time)];
    if (entry.size == 0 || entry.seconds != time.UnixSeconds() ||
        entry.nanos != time.Nanosecond() || entry.offset != time.OffsetSeconds()) {
      return {};
    }
    return std::string_view(entry.text, entry.size);
  }
  void Keep(const Time& time, std::string_view text) {
    Entry& entry = entries_[Slot(time)];
    if (text.size() > sizeof(entry.text)) return;
    entry.seconds = time.UnixSeconds();
    entry.nanos = time.Nanosecond();
    entry.offset = time.OffsetSeconds();
    std::memcpy(entry.text, text.data(), text.size());
    entry.size = text.size();
  }

 private:
  static constexpr std::size_t kSlots = 4;
  static std::size_t Slot(const Time& time) {
    const auto bits = static_cast<std::uint64_t>(time.UnixSeconds()) ^
                      static_cast<std::uint64_t>(time.Nanosecond());
    return static_cast<std::size_t>((bits ^ (bits >> 7)) % kSlots);
  }
  struct Entry {
    std::int64_t seconds = 0;
    int nanos = 0;
    int offset = 0;
    std::size_t size = 0;  // 0: empty
    char text[40];
  };
  Entry entries_[kSlots];
};

}  // namespace

void TimeKind::Write(JsonWriter& out, const Time& value) {
  thread_local TimeTexts kept;
  if (std::string_view text = kept.Find(value); !text.empty()) {
    out.String(text);
    return;
  }
  const RFC3339Text text(value);
  if (text.year() < 0 || text.year() > 9999) {
    out.Fail(Error::New("cannot write the time " + std::string(text.view()) +
                        " as JSON: its year is outside 0 to 9999"));
  } else {
    kept.Keep(value, text.view());
  }
  out.String(text.view());
}

}  // namespace base::detail
