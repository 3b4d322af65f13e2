#pragma once
// Terraform variable files given with the repeatable option "var-file": every file must end in
// ".tfvars" and hold "key=value" lines.
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"

namespace cli {
class Context;
}
namespace runtime::terminal {
class UI;
}

namespace utils {

// The "key=value" entries of every file of the option "var-file", in file and line order; empty
// when the option was not given. The paths are the option's values as given, each one whole.
// A file that cannot be read prints the "Could not read the file" failure block through `cmdui`
// and returns the entries of the files before it with the read error.
base::Result<std::vector<std::string>> GetVarFiles(const cli::Context& ctx,
                                                   runtime::terminal::UI& cmdui);
base::Result<std::vector<std::string>> ReadVarFiles(const std::vector<std::string>& paths,
                                                    runtime::terminal::UI& cmdui);

// Whether the path's extension (from the last "." of its final element) is exactly ".tfvars".
bool HasVarFileExtension(std::string_view path);

// The entries of one file's content: empty lines skipped; every other line must split at "="
// into exactly two parts; the key loses every blank, the value its white space at both ends.
base::Result<std::vector<std::string>> ParseVarFile(std::string_view content);

}  // namespace utils
