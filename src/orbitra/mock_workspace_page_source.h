#pragma once
// A gMock double of `WorkspacePageSource` for the tests of the listing, and the action that answers
// a page as the client reads one:
//
//   orbitra::MockWorkspacePageSource pages;
//   EXPECT_CALL(pages, ReadPage(200, -1, "eu", _, _)).WillOnce(orbitra::AnswerPage(page));
#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/record.h"
#include "orbitra/workspace_page_source.h"

namespace orbitra {

class MockWorkspacePageSource : public WorkspacePageSource {
 public:
  MOCK_METHOD(base::Error, ReadPage,
              (int64_t limit, int64_t offset, const std::string& region,
               WorkspaceResponseList& page, const PageRead& read),
              (override));
};

// The action of a ReadPage expectation that answers `page`: its JSON text decoded into the
// caller's page record as the client decodes a reply, in place and storing only the members
// `read.keep` names, so that a test sees the records the caller really receives. The wait-time
// work is left to the caller.
inline auto AnswerPage(const WorkspaceResponseList& page) {
  return [text = *base::EncodeJson(page)](int64_t, int64_t, const std::string&,
                                          WorkspaceResponseList& into,
                                          const PageRead& read) -> base::Error {
    return base::DecodeJson(text, into, {.keep = read.keep, .in_place = true, .first_value = true});
  };
}

}  // namespace orbitra
