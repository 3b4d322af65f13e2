/*
 * Checks Result with the default error type and with a shared pointer as error type, building each
 * from a value alone or together with an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/errors/result.h"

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
  // As is a dynamic_cast, so asking for a sibling kind gives null instead of a wrongly typed
  // pointer.
  EXPECT_EQ(bad.error().As<MessageError>(), nullptr);
  EXPECT_EQ(*bad, 0);
}

// A library's own error model: a shared pointer that is empty when all is well.
struct LibraryError {
  std::string text;
};
using LibraryErr = std::shared_ptr<const LibraryError>;

TEST(Result, AsksAnErrorTypeOfItsOwnWhetherItHoldsAnError) {
  Result<std::string, LibraryErr> good("body");
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(good->size(), 4u);

  // Value and error given together are both kept: ok() looks at the error alone, and the partial
  // body stays readable.
  Result<std::string, LibraryErr> both("partial",
                                       std::make_shared<const LibraryError>(LibraryError{"cut"}));
  EXPECT_FALSE(both.ok());
  EXPECT_EQ(*both, "partial");
  EXPECT_EQ(both.error()->text, "cut");
}

}  // namespace
}  // namespace base
