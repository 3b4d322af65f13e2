#pragma once
// The text types of an activity's action name and of its status.
#include "base/records/record.h"

namespace serverlibs::shared {

// String() is the text itself.
struct ActivityAction : base::TextType<ActivityAction> {
  using TextType::TextType;
};
struct ActivityStatus : base::TextType<ActivityStatus> {
  using TextType::TextType;
};

}  // namespace serverlibs::shared
