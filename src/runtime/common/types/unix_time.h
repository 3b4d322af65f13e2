#pragma once
// The runtime's point in time carried by JSON as whole seconds since the epoch: the token replies
// and the token-claim records use it. It is the base facility's type, whose JSON codec the record
// descriptions use.
#include "base/time/times.h"

namespace runtime::common::types {

using UnixTime = base::UnixTime;

}  // namespace runtime::common::types
