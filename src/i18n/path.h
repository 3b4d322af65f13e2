#pragma once
// Paths of the embedded catalogues, written in the Windows form the asset names are looked up in.
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"

namespace i18n {

// Joins `base` and `elements` with "\" and cleans the result (empty and "." elements dropped, ".."
// resolved against the element before it, "/" and "\" both separators, written as "\"). Fails with
// `Path = "<joined>", should be relative to "<base>"` when the result does not begin with `base`
// exactly as given.
base::Result<std::string> OrbitraFilePathJoin(std::string_view base,
                                              const std::vector<std::string_view>& elements);

}  // namespace i18n
