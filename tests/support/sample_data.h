#pragma once
// The small sample data set that the standalone fake service serves and tests may reuse.
#include "tests/support/fake_service.h"

namespace support {

// Scripts workspace listing with limit/offset paging, workspace get, the service version and a few
// actions and jobs on the given service.
void ServeSampleData(FakeService& service, int workspace_count = 3);

}  // namespace support
