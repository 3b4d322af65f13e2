#pragma once
// What the payload records of every family share: their time type and their list forms. Every
// record declares its members once (`Describe`, with the JSON key and whether the member is
// written always or only when set); base/records/record.h encodes and decodes them by that
// declaration.
//
// Lists: a list written always is a `base::List` (never set goes out as null, set and empty as
// []); a list written only when set is a plain vector. Any JSON value is a `base::Json`, numbers
// with their exact digits.
#include <optional>
#include <vector>

#include "base/json/json.h"
#include "base/records/record.h"
#include "base/time/times.h"

namespace orbitra {

// A time written as RFC 3339 text in its own offset; never set, it is 0001-01-01T00:00:00Z.
using Time = base::Time;
// A list of any JSON values.
using JSONList = std::vector<base::Json>;

}  // namespace orbitra
