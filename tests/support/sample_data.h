#pragma once
// The small sample data set that the standalone fake service serves and tests may reuse.
#include "tests/support/fake_service.h"

namespace support {

// The page a workspace listing asks for, read as the service reads it: `limit` 100 when absent or
// not a number and at most 200, `offset` 0 when absent and never below 0.
struct PageWindow {
  long limit = 100;
  long offset = 0;
};
PageWindow RequestedPage(const RecordedRequest& request);

// Scripts workspace listing with limit/offset paging, workspace get, the service version, a shared
// dataset and a few actions and jobs on the given service.
void ServeSampleData(FakeService& service, int workspace_count = 3);

}  // namespace support
