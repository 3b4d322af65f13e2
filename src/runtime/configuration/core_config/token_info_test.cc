/*
 * Checks how claims are read from tokens, good and malformed. A table of cases feeds
 * NewIAMTokenInfo and expects either the named claims or a completely empty record; two single
 * tests cover the nested account, the times and the UAA claims. Tokens come from Jwt for payloads
 * that are valid JSON and from WithPayload for segments that must be written by hand.
 */
#include "runtime/configuration/core_config/token_info.h"

#include <gtest/gtest.h>

#include "tests/support/host_config.h"

namespace runtime::configuration::core_config {
namespace {

// Parsing throws on text that is not JSON, so a case with such a payload has to use WithPayload.
std::string Jwt(const std::string& claims) {
  return support::MakeJwt(nlohmann::ordered_json::parse(claims));
}

// A JWT whose payload segment is given as it stands.
std::string WithPayload(const std::string& payload) {
  // Header and signature can be fixed because the decoder looks only at the middle segment.
  return "eyJhbGciOiJub25lIn0." + payload + ".sig";
}

struct TokenCase {
  const char* name;
  std::string token;
  std::string email;  // empty: the empty record
  std::string sub_type;
};

class IAMTokenInfoDecoding : public ::testing::TestWithParam<TokenCase> {};

TEST_P(IAMTokenInfoDecoding, NeverFails) {
  const auto info = NewIAMTokenInfo(GetParam().token);
  // With both expectations empty the whole record is compared, which also catches a partly filled
  // result.
  if (GetParam().email.empty() && GetParam().sub_type.empty()) {
    EXPECT_EQ(info, IAMTokenInfo{});
  } else {
    EXPECT_EQ(info.UserEmail, GetParam().email);
    EXPECT_EQ(info.SubjectType, GetParam().sub_type);
  }
}

// ExpFraction and ExpString carry a good email, yet expect an empty record: one claim of the wrong
// type discards all. The LengthOneModFour payload has 21 characters, and the one left after five
// groups of four holds 6 bits, too few for a byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, IAMTokenInfoDecoding,
    ::testing::Values(
        TokenCase{"Empty", "", "", ""}, TokenCase{"OneDot", "a.b", "", ""},
        TokenCase{"Bare", Jwt(R"({"email":"u@x.test","sub_type":"ServiceId"})"), "u@x.test",
                  "ServiceId"},
        TokenCase{"BearerInFront", "Bearer " + Jwt(R"({"email":"u@x.test"})"), "u@x.test", ""},
        TokenCase{"KeyInOtherCase", Jwt(R"({"EMAIL":"u@x.test"})"), "u@x.test", ""},
        // {"email":"a?"} and {"email":"a>"} encode with "_" and "-" in base64url.
        TokenCase{"UrlAlphabetUnderscore", WithPayload("eyJlbWFpbCI6ImE_In0"), "a?", ""},
        TokenCase{"UrlAlphabetDash", WithPayload("eyJlbWFpbCI6ImE-In0"), "a>", ""},
        TokenCase{"LengthOneModFour", WithPayload("eyJlbWFpbCI6ImEifQxxx"), "", ""},
        TokenCase{"ExpFraction", Jwt(R"({"email":"u@x.test","exp":1.5})"), "", ""},
        TokenCase{"ExpString", Jwt(R"({"email":"u@x.test","exp":"1"})"), "", ""},
        TokenCase{"EmailNumber", Jwt(R"({"email":5})"), "", ""},
        TokenCase{"PayloadNotObject", Jwt(R"([1])"), "", ""},
        TokenCase{"PayloadNotJson", WithPayload("bm90IGpzb24"), "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IAMTokenInfo, FillsAccountAndTimes) {
  auto info = NewIAMTokenInfo(Jwt(
      R"({"iam_id":"user-id-1","account":{"bss":"acc","krelton":"k1","valid":true},"exp":1700000000,"iat":0})"));
  EXPECT_EQ(info.IAMID, "user-id-1");
  EXPECT_EQ(info.Accounts, (AccountsInfo{"acc", "k1", true}));
  EXPECT_EQ(info.Expiry.Time().UnixSeconds(), 1700000000);
  EXPECT_EQ(info.IssueAt.Time().UnixSeconds(), 0);
}

// The lower-case "bearer " works like "Bearer " because the text before the first dot is never
// examined.
TEST(UAATokenInfo, ReadsUserClaims) {
  auto info =
      NewUAATokenInfo("bearer " + Jwt(R"({"user_name":"me","email":"me@x.test","user_id":"g-1"})"));
  EXPECT_EQ(info.Username, "me");
  EXPECT_EQ(info.Email, "me@x.test");
  EXPECT_EQ(info.UserGUID, "g-1");
  // Two pieces are one short of a JWT, so every member stays at its default.
  EXPECT_EQ(NewUAATokenInfo("x.y"), UAATokenInfo{});
}

}  // namespace
}  // namespace runtime::configuration::core_config
