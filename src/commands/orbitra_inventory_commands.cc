/*
 * Builds the bare "inventory" group record and gives it an alias. The description is passed to
 * i18n::T as full English text, not a short key.
 */
#include "commands/orbitra_inventory_commands.h"

#include "i18n/i18n.h"

namespace commands {

cli::Command OrbitraInventoryCommands::GetMetadata() const {
  cli::Command record = TopLevel(NewGroup(
      *this, "inventory", AutomationUsageLine({"inventory"}),
      i18n::T("Create and manage Orbitra Inventories. Inventory let you define host group that can "
              "contain INI or Resource Query id's")));
  record.Aliases = {"iv"};
  return record;
}

}  // namespace commands
