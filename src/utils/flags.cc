#include "utils/flags.h"

#include <optional>
#include <string>

#include "base/format.h"
#include "i18n/i18n.h"

namespace utils {
namespace {

// The integer options read -1 as "not given".
constexpr std::int64_t kNotGiven = -1;

cli::Flag MakeRecord(cli::FlagKind kind, std::string_view name) {
  cli::Flag flag;
  flag.Kind = kind;
  flag.Name = std::string(name);
  if (kind == cli::FlagKind::kInt) flag.Default = kNotGiven;
  return flag;
}

// The argument is inserted after translation and is never translated itself.
std::string FillUsage(const std::string& text, const std::optional<base::FormatArg>& arg) {
  return arg ? base::Sprintf(text, *arg) : text;
}

}  // namespace

#define ORBITRA_DEFINE_OPTION_RECORD(record, kind, name, id, arg) \
  cli::Flag record = MakeRecord(cli::FlagKind::kind, name);
ORBITRA_OPTION_RECORDS(ORBITRA_DEFINE_OPTION_RECORD)
#undef ORBITRA_DEFINE_OPTION_RECORD

void InitFlags() {
#define ORBITRA_TRANSLATE_OPTION_RECORD(record, kind, name, id, arg) \
  record.Usage = FillUsage(i18n::T(id), arg);
  ORBITRA_OPTION_RECORDS(ORBITRA_TRANSLATE_OPTION_RECORD)
#undef ORBITRA_TRANSLATE_OPTION_RECORD
}

}  // namespace utils
