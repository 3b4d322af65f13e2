#pragma once
// Help rendering. The three help templates are process-wide: the application help, the help of
// one command and the subcommand help of a group. They are parsed when help is shown.
//
// Template data:
// - application and group: .Name (the level's full name), .Usage (the application's usage; a
//   group's description), .Commands and .VisibleCommands (each .Name, .ShortName, .Aliases,
//   .Usage, .Description, .Category);
// - command: .Name (the bare name), .ShortName, .Aliases, .Usage, .Description, .Category,
//   .Flags and .VisibleFlags (each option's help line, see Flag::HelpLine).
#include <string>

#include "base/errors/result.h"
#include "base/format/template.h"
#include "cli/command.h"
#include "cli/context.h"

namespace cli {

struct HelpTemplates {
  std::string app;
  std::string command;
  std::string subcommand;
};

// The templates in force; the framework's own until `SetHelpTemplates` replaces them.
const HelpTemplates& GetHelpTemplates();
void SetHelpTemplates(HelpTemplates templates);

struct App;

base::TemplateData AppHelpData(const App& app);
base::TemplateData CommandHelpData(const Command& command);
base::TemplateData SubcommandHelpData(const Command& group, const std::string& full_name);

// Renders `source` against `data`.
base::Result<std::string> RenderHelp(const std::string& source, const base::TemplateData& data);

}  // namespace cli
