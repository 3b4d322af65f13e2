#pragma once
// The `resource-query` group (alias `rq`): named queries that pick out hosts, and their runs.
#include <string>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/automation.h"
#include "orbitra/payloads_action.h"

namespace commands {

struct OrbitraResourceQueryCommands : AutomationCommands {
  cli::Command GetMetadata() const;

  base::Error Create(cli::Context& context) const;
  base::Error Update(cli::Context& context) const;
  base::Error Get(cli::Context& context) const;
  base::Error List(cli::Context& context) const;
  base::Error Delete(cli::Context& context) const;
  base::Error RunQuery(cli::Context& context) const;

 private:
  // The queries of the JSON file at `path` in place of the definition's; a file that holds none
  // (an empty list or null) fails.
  base::Error ReadQueries(const std::string& path, orbitra::ResourceQueryDefinition& record) const;
  // The definition without `--file`: the settled name and query file, and `--type` when given.
  base::Error FillFromValues(cli::Context& context, const std::string& name,
                             const std::string& query_file,
                             orbitra::ResourceQueryDefinition& record) const;
};

}  // namespace commands
