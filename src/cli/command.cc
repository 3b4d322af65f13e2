/*
 * Finds commands by exact, case-sensitive name or alias; the first match in list order wins.
 */
#include "cli/command.h"

namespace cli {

bool Command::HasName(std::string_view name) const {
  if (Name == name) return true;
  for (const std::string& alias : Aliases) {
    if (alias == name) return true;
  }
  return false;
}

const Command* FindCommand(const std::vector<Command>& commands, std::string_view name) {
  for (const Command& command : commands) {
    // Points into the caller's vector, so it lasts only while that vector is unchanged.
    if (command.HasName(name)) return &command;
  }
  return nullptr;
}

}  // namespace cli
