#pragma once
// Where the listing of every workspace (utils::WorkspacePageStream) reads its pages: one page at a
// time, decoded in place into a page record the caller reuses. `Client` (client.h) is the real
// source; tests hand the page stream a fake (mock_workspace_page_source.h). The commands' plain
// `ListAllWorkspaces` (api.h) returns a fresh page instead; `ListedWorkspacePages` reads the pages
// of an `API` that is no page source through it.
#include <cstdint>
#include <functional>
#include <string>

#include "base/errors/error.h"
#include "orbitra/payloads_workspace.h"

namespace base {
class JsonSelection;
}  // namespace base

namespace orbitra {

class API;

// What the caller of ReadPage asks beyond the page; the defaults store the whole page and leave
// the caller only waiting.
struct PageRead {
  // Only the members this names need be stored in the page (a table that prints a few of them);
  // every other member is still read by its rules. Null: the whole page.
  const base::JsonSelection* keep = nullptr;
  // Work for the calling thread while it waits for the reply, once the request is out; done at
  // most once. The caller does it when the read did not (base/threads/waiting_work.h).
  std::function<void()> while_waiting;
};

class WorkspacePageSource {
 public:
  virtual ~WorkspacePageSource() = default;

  // Sends the request `ListAllWorkspaces(limit, offset, region)` sends and reads its page into
  // `page`, which ends as the page ListAllWorkspaces returns (at least of the members `read.keep`
  // names), with the same failure. What `page` held is replaced as a fresh page would replace it,
  // and the capacity it has reserved may serve the new page. On a failure it holds nothing
  // meaningful.
  virtual base::Error ReadPage(int64_t limit, int64_t offset, const std::string& region,
                               WorkspaceResponseList& page, const PageRead& read) = 0;
};

// The pages of an `API` that reads no page in place (a test's fake): each page is the one its
// ListAllWorkspaces returns, moved whole into the caller's record, and the wait-time work is left
// to the caller.
class ListedWorkspacePages final : public WorkspacePageSource {
 public:
  explicit ListedWorkspacePages(API& api) : api_(api) {}

  base::Error ReadPage(int64_t limit, int64_t offset, const std::string& region,
                       WorkspaceResponseList& page, const PageRead& read) override;

 private:
  API& api_;
};

}  // namespace orbitra
