/*
 * Checks that a Result built from a value or from an error reports which it holds, and that As
 * finds the concrete kind.
 */
#include <gtest/gtest.h>

#include "base/result.h"

namespace base {
namespace {

class CodedError : public ErrorValue {
 public:
  explicit CodedError(int code) : code_(code) {}
  std::string Message() const override { return "code " + std::to_string(code_); }
  int code() const { return code_; }

 private:
  int code_;
};

TEST(Result, CarriesValueOrErrorAndRecoversTheErrorKind) {
  Result<int> good(7);
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(*good, 7);

  Result<int> bad(Error::Make<CodedError>(3));
  EXPECT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().Message(), "code 3");
  ASSERT_NE(bad.error().As<CodedError>(), nullptr);
  EXPECT_EQ(bad.error().As<CodedError>()->code(), 3);
  EXPECT_EQ(bad.error().As<MessageError>(), nullptr);
  // The value is there even on failure: an int nobody set reads as 0.
  EXPECT_EQ(*bad, 0);
}

}  // namespace
}  // namespace base
