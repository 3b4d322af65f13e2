#include "platform/wire.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace platform {
namespace {

TEST(CanonicalHeaderKey, CapitalisesTheFirstLetterAndEachAfterAHyphen) {
  const std::pair<const char*, const char*> cases[] = {
      {"refresh_token", "Refresh_token"},
      {"torvane-orbitra-requestid", "Torvane-Orbitra-Requestid"},
      {"CONTENT-TYPE", "Content-Type"},
      {"x-github-token", "X-Github-Token"},
      {"has blank", "has blank"},
      {"x-a!b#c$d%e&f'g*h+i.j^k_l`m|n~o", "X-A!b#c$d%e&f'g*h+i.j^k_l`m|n~o"},
      {"caf\xc3\xa9-name", "caf\xc3\xa9-name"},  // a byte beyond ASCII: unchanged
      {"a:b", "a:b"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CanonicalHeaderKey(in), out);
}

TEST(HasLineBreakOrNul, FindsCarriageReturnLineFeedAndNulAnywhere) {
  const std::string long_text(4000, 'a');
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {"plain value", false},
      {"tab\tand\x0b\x0c form feeds", false},
      {"\rat the start", true},
      {"in the\nmiddle", true},
      {std::string("nul\0inside", 10), true},
      {long_text, false},
      {long_text + "\r", true},
      {long_text + std::string(1, '\0'), true},
      {"\n" + long_text, true},
  };
  for (const auto& [text, holds] : cases) EXPECT_EQ(HasLineBreakOrNul(text), holds) << text.size();
}

}  // namespace
}  // namespace platform
