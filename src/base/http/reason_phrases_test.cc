#include "base/http/reason_phrases.h"

#include <gtest/gtest.h>

#include <set>

namespace base {
namespace {

TEST(StatusText, GivesTheRegisteredPhraseOrNothing) {
  const std::pair<int, const char*> cases[] = {
      {200, "OK"},
      {404, "Not Found"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {511, "Network Authentication Required"},
      {306, ""},  // registered as unused, no phrase
      {418, ""},  // registered as unused, no phrase
      {509, ""},  // not registered
      {599, ""},
      {0, ""},
      {-1, ""},
  };
  for (const auto& [code, phrase] : cases) EXPECT_EQ(StatusText(code), phrase) << code;
}

// Exactly the codes of the HTTP status-code registry carry a phrase: those of HTTP semantics,
// WebDAV (102, 207, 208, 423, 424, 507, 508), 103, 226, 425, 428, 429, 431, 451, 506, 510, 511.
TEST(StatusText, OnlyRegisteredCodesHaveAPhrase) {
  std::set<int> registered = {100, 101, 102, 103, 226, 300, 301, 302, 303, 304, 305, 307, 308,
                              421, 422, 423, 424, 425, 426, 428, 429, 431, 451, 510, 511};
  for (int code = 200; code <= 208; ++code) registered.insert(code);
  for (int code = 400; code <= 417; ++code) registered.insert(code);
  for (int code = 500; code <= 508; ++code) registered.insert(code);
  for (int code = 0; code < 1000; ++code) {
    EXPECT_EQ(!StatusText(code).empty(), registered.contains(code)) << code;
  }
}

}  // namespace
}  // namespace base
