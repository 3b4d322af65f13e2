#pragma once
// The `job` group (alias `j`): automation jobs run on actions, and the jobs already submitted:
// read, listed, deleted, relaunched and their logs.
#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/automation.h"

namespace commands {

struct OrbitraJobCommands : AutomationCommands {
  cli::Command GetMetadata() const;

  // `run`: submits a job and shows the service's answer; it does not wait for the job.
  base::Error Create(cli::Context& context) const;
  base::Error Get(cli::Context& context) const;
  base::Error List(cli::Context& context) const;
  base::Error Delete(cli::Context& context) const;
  // `update`: relaunches the job.
  base::Error Update(cli::Context& context) const;
  base::Error Logs(cli::Context& context) const;
};

}  // namespace commands
