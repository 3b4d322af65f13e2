/*
 * Builds the bare "resource-query" group record and gives it an alias. No subcommands or handlers
 * are attached here, and the description is full English text.
 */
#include "commands/orbitra_resource_query_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command OrbitraResourceQueryCommands::GetMetadata() const {
  cli::Command record = TopLevel(NewGroup(
      *this, "resource-query", AutomationUsageLine({"resource-query"}),
      i18n::T("Create and manage Orbitra Resource Query. Resource query let you define conditions "
              "to fetch host group that can be used to perform actions")));
  record.Aliases = {"rq"};
  return record;
}

}  // namespace commands
