/*
 * Adapts the plain listing call to the page-source interface.
 */
#include "orbitra/workspace_page_source.h"

#include <utility>

#include "orbitra/api.h"

namespace orbitra {

base::Error ListedWorkspacePages::ReadPage(int64_t limit, int64_t offset, const std::string& region,
                                           WorkspaceResponseList& page, const PageRead& /*read*/) {
  base::Result<WorkspaceResponseList> listed = api_.ListAllWorkspaces(limit, offset, region);
  if (!listed.ok()) return listed.error();
  // Move assignment replaces all of the previous page. The failure return above leaves that old
  // page in place, so callers must check the error.
  page = std::move(listed).value();
  return {};
}

}  // namespace orbitra
