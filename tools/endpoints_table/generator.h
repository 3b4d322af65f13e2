#pragma once
// Turns the endpoint table's data file into the C++ unit that defines the arrays of
// src/objectstorage/arvex/endpoints/defaults.h.
#include <string>
#include <string_view>

namespace endpoints_table {

struct Output {
  std::string source;  // the generated unit; empty on failure
  std::string error;   // "<file>: <JSON path>: <fault>", or "<file>:<line>:<column>: ..." for
                       // text that is not JSON; empty on success
};

// `text` is the content of the data file, `file` its name as the error texts give it.
Output Generate(std::string_view text, std::string_view file);

}  // namespace endpoints_table
