#pragma once
// The `workspace` group (alias `ws`): the service's Terraform workspaces, their activities and
// the Terraform commands handed through to the service.
#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace commands {

struct WorkspaceCommands : CommandFamily {
  cli::Command GetMetadata() const;

  base::Error Create(cli::Context& context) const;
  base::Error Update(cli::Context& context) const;
  base::Error List(cli::Context& context) const;
  base::Error Get(cli::Context& context) const;
  base::Error Delete(cli::Context& context) const;
  base::Error Upload(cli::Context& context) const;
  base::Error Actions(cli::Context& context) const;

  // The Terraform pass-through subcommands (terraform_command.cc).
  cli::Command GetTFCommandMetadata() const;
  cli::Command GetTaintMetadata() const;
  cli::Command GetUntaintMetadata() const;
  cli::Command GetStateMetadata() const;
  cli::Command GetOutputMetadata() const;
  cli::Command GetImportMetadata() const;

  base::Error TFCommandAction(cli::Context& context) const;
};

}  // namespace commands
