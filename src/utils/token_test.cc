/*
 * Checks the expiry decision and the removal of the token type. Most expiry cases run
 * IsTokenExpiredAt against one fixed time, so their results do not depend on when the tests run; a
 * separate test covers the clock that IsTokenExpired reads. Tokens are built from JSON values, or
 * from raw text where the exact spelling of a number matters.
 */
#include "utils/token.h"

#include <gtest/gtest.h>

#include "base/strings/encoding.h"
#include "tests/support/host_config.h"

namespace utils {
namespace {

// The limit for these cases is 600 seconds later, 1800000600.
constexpr std::int64_t kNow = 1'800'000'000;

std::string TokenWith(const nlohmann::ordered_json& claims) { return support::MakeJwt(claims); }

// A token whose claims are the given text as it stands.
std::string TokenWithClaimsText(std::string_view claims) {
  const auto segment = [](std::string_view text) {
    return base::Base64Encode(text, base::Base64Alphabet::kURL, base::Base64Padding::kUnpadded);
  };
  // The header must decode to a JSON object or the token would be refused before its claims count;
  // the last part is not examined, so any text does.
  return segment(R"({"alg":"RS256"})") + "." + segment(claims) + ".sig";
}

// The cases sit on both sides of the limit: 600 seconds ahead passes and 599.9 is expired. An
// "exp" given as a string is refused even though its digits lie an hour ahead, and so are claims
// that form an array or are followed by stray text.
TEST(IsTokenExpired, ExpiresWhenExpIsMissingUnusableOrWithinTenMinutes) {
  struct Case {
    std::string token;
    bool expired;
  } cases[] = {
      {TokenWith({{"exp", kNow + 600}}), false},
      {TokenWith({{"exp", kNow + 599}}), true},
      {TokenWith({{"exp", kNow + 3600}}), false},
      {TokenWith({{"exp", kNow - 1}}), true},
      {TokenWith({{"exp", kNow + 600.9}}), false},
      {TokenWith({{"exp", kNow + 599.9}}), true},
      {"Bearer " + TokenWith({{"exp", kNow + 600}}), false},
      {"bEaReR " + TokenWith({{"exp", kNow + 600}}), false},
      {TokenWith({{"iat", kNow}}), true},
      {TokenWith({{"exp", 0}}), true},
      {TokenWith({{"exp", std::to_string(kNow + 3600)}}), true},
      {TokenWith(nlohmann::ordered_json::array({1, 2})), true},
      {"", true},
      {"Bearer ", true},
      {"not-a-jwt", true},
      {"a.b", true},
      {"a.b.c.d", true},
      {"!!!.e30.sig", true},
      // Beyond 64 bits an integer counts as the double nearest it; beyond doubles it is unusable.
      {TokenWithClaimsText(R"({"exp":99999999999999999999})"), false},
      {TokenWithClaimsText(R"({"exp":1e400})"), true},
      {TokenWithClaimsText(R"({"exp":1800000600})"), false},
      {TokenWithClaimsText(R"({"exp":1800000600} x)"), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTokenExpiredAt(c.token, kNow), c.expired) << c.token;
}

TEST(IsTokenExpired, ReadsItsClock) {
  const base::FixedClock clock(base::Time::Unix(1'000'000'000));
  // The limit is 1000000600 here, so the two tokens lie one second above and one below it.
  EXPECT_FALSE(IsTokenExpired(TokenWith({{"exp", 1'000'000'601}}), clock));
  EXPECT_TRUE(IsTokenExpired(TokenWith({{"exp", 1'000'000'599}}), clock));
  // Without a clock, the system's.
  EXPECT_FALSE(IsTokenExpired(TokenWith({{"exp", 4'000'000'000}})));
  // This time fell in 2001, so any correctly set system clock is past it.
  EXPECT_TRUE(IsTokenExpired(TokenWith({{"exp", 1'000'000'000}})));
}

// "Bearerabc" stays whole because the pattern needs the blank after the word, and text before the
// type, as in "token type Bearer abc", goes with it.
TEST(TrimBearer, RemovesEverythingUpToTheLastBearerOnALine) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"Bearer abc.def.ghi", "abc.def.ghi"},
      {"bearer abc", "abc"},
      {"BEARER abc", "abc"},
      {"abc.def.ghi", "abc.def.ghi"},
      {"token type Bearer abc", "abc"},
      {"Bearer Bearer abc", "abc"},
      {"Bearer a\nx bearer b", "a\nb"},
      {"Bearerabc", "Bearerabc"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBearer(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace utils
