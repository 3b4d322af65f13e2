/*
 * Checks from a table that known codes give their exact phrase, while reserved, unregistered, zero
 * and negative codes give empty text.
 */
#include "base/status_text.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(StatusText, GivesTheRegisteredPhraseOrNothing) {
  const std::pair<int, const char*> cases[] = {
      {200, "OK"},
      {404, "Not Found"},
      {418, "I'm a teapot"},
      {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"},
      {511, "Network Authentication Required"},
      {306, ""},  // reserved, no phrase
      {509, ""},  // not registered
      {599, ""},
      {0, ""},
      {-1, ""},
  };
  // The code is streamed so that a failing row identifies itself.
  for (const auto& [code, phrase] : cases) EXPECT_EQ(StatusText(code), phrase) << code;
}

}  // namespace
}  // namespace base
