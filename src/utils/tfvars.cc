/*
 * Turns the values of the option "var-file" into one flat list of entries. GetVarFiles takes the
 * paths from the context and hands them to ReadVarFiles, which checks a path's extension, reads
 * the file and has ParseVarFile split its content before it moves on to the next path, so the
 * first fault ends the run.
 */
#include "utils/tfvars.h"

#include "cli/context.h"
#include "i18n/i18n.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/readers.h"
#include "utils/text.h"

namespace utils {

bool HasVarFileExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  // A slash after the last dot puts that dot in a directory name, as in "my.tfvars/vars", so the
  // file itself has no extension.
  if (path.find('/', dot) != std::string_view::npos) return false;
  return path.substr(dot) == ".tfvars";
}

base::Result<std::vector<std::string>> ParseVarFile(std::string_view content) {
  std::vector<std::string> entries;
  size_t pos = 0;
  // For "a=b\n" the last round starts at pos 4, the size, and skips an empty line; pos then
  // becomes 5 and ends the loop.
  while (pos <= content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    // A line holding only "\r" is not empty and has no "=", so it is refused here, as "a=b=c" is
    // for its second "=".
    if (equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) {
      return base::Error::New(i18n::T("invalid_tfvars_format"));
    }
    std::string key;
    for (char c : line.substr(0, equals)) {
      // Only the blank is dropped, at any place in the key; a tab stays, so "k e y\t" becomes
      // "key\t".
      if (c != ' ') key += c;
    }
    entries.push_back(key + "=" + std::string(TrimSpace(line.substr(equals + 1))));
  }
  return entries;
}

base::Result<std::vector<std::string>> ReadVarFiles(const std::vector<std::string>& paths,
                                                    runtime::terminal::UI& cmdui) {
  std::vector<std::string> entries;
  for (const std::string& path : paths) {
    if (!HasVarFileExtension(path)) return base::Error::New(i18n::T("invalid_tfvars_file"));
    base::Result<std::string> content = FileReader(path);
    if (!content.ok()) {
      cmdui.Failed(i18n::T("Could not read the file"));
      // Only this failure carries the earlier entries along; a wrong extension or format returns
      // its error alone.
      return {std::move(entries), content.error()};
    }
    base::Result<std::vector<std::string>> fileEntries = ParseVarFile(*content);
    if (!fileEntries.ok()) return fileEntries.error();
    entries.insert(entries.end(), fileEntries->begin(), fileEntries->end());
  }
  return entries;
}

base::Result<std::vector<std::string>> GetVarFiles(const cli::Context& ctx,
                                                   runtime::terminal::UI& cmdui) {
  const std::string name = VarfileFlag.LongName();
  if (!ctx.IsSet(name)) return std::vector<std::string>();
  return ReadVarFiles(ctx.StringSlice(name), cmdui);
}

}  // namespace utils
