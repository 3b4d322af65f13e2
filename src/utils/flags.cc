#include "utils/flags.h"

#include <array>
#include <functional>
#include <iterator>
#include <string>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "i18n/i18n.h"

namespace utils {
namespace {

// The integer options read -1 as "not given".
constexpr std::int64_t kNotGiven = -1;

// A record's usage as translated under one locale choice.
struct KeptUsage {
  bool made = false;
  unsigned locale_choices = 0;
  std::string text;
};

// One per record of the table. A command tree lists some records many times (the JSON switch in
// some twenty commands), and each translation is a catalogue look-up and an allocation. Made on
// first use and never destroyed.
std::array<KeptUsage, std::size(kOptionRecords)>& KeptUsages() {
  static base::NoDestructor<std::array<KeptUsage, std::size(kOptionRecords)>> kept;
  return *kept;
}

bool InTable(const OptionRecord* record) {
  const std::less<const OptionRecord*> before;
  return !before(record, std::begin(kOptionRecords)) && before(record, std::end(kOptionRecords));
}

}  // namespace

std::string UsageArgument::Fill(std::string usage) const {
  switch (kind_) {
    case Kind::kNumber:
      return base::Sprintf(usage, number_);
    case Kind::kText:
      return base::Sprintf(usage, text_);
    case Kind::kNone:
      break;
  }
  return usage;  // moved out
}

OptionRecord::operator cli::Flag() const {
  cli::Flag flag;
  flag.Kind = kind;
  flag.Name = std::string(name);
  if (kind == cli::FlagKind::kInt) flag.Default = kNotGiven;
  flag.Usage = Usage();
  return flag;
}

std::string OptionRecord::Usage() const {
  if (!InTable(this)) return argument.Fill(i18n::T(usage_id));
  KeptUsage& kept = KeptUsages()[static_cast<std::size_t>(this - std::begin(kOptionRecords))];
  const unsigned choices = i18n::LocaleChoices();
  if (!kept.made || kept.locale_choices != choices) {
    kept.text = argument.Fill(i18n::T(usage_id));
    kept.locale_choices = choices;
    kept.made = true;
  }
  return kept.text;
}

std::string OptionRecord::LongName() const {
  cli::Flag flag;
  flag.Name = std::string(name);
  return flag.LongName();
}

}  // namespace utils
