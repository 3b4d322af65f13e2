/*
 * Turns applications, commands and groups into the field maps that the help templates read, and
 * keeps the three template texts. A caller takes a text from GetHelpTemplates, builds the data of
 * the same kind and passes both to RenderHelp. The field names are plain strings shared with the
 * template texts, so renaming a key means changing the templates as well.
 */
#include "cli/help.h"

#include <utility>

#include "base/memory/no_destructor.h"
#include "cli/app.h"

namespace cli {
namespace {

// Holds the one copy of the templates, built on the first call and, being a NoDestructor, not
// destroyed at exit. The three texts follow the member order of HelpTemplates: app, command,
// subcommand.
HelpTemplates& Installed() {
  static base::NoDestructor<HelpTemplates> templates{
      "NAME:\n   {{.Name}} - {{.Usage}}\n\n"
      "USAGE:\n   {{.Name}} command [arguments...] [options...]\n\n"
      "COMMANDS:\n   {{range .VisibleCommands}}{{.Name}}{{with .ShortName}}, {{.}}{{end}}"
      "{{ \"\\t\" }} {{.Description}}\n   {{end}}\n",
      "NAME:\n   {{.Name}} - {{.Description}}{{with .ShortName}}\n"
      "ALIAS:\n   {{.}}{{end}}\n\n"
      "USAGE:\n   {{.Usage}}\n{{with .VisibleFlags}}\n"
      "OPTIONS:\n{{range .}}   {{.}}\n{{end}}{{end}}\n",
      "NAME:\n   {{.Name}} - {{.Usage}}\n\n"
      "USAGE:\n   {{.Name}} command [arguments...] [options...]\n{{if .Commands}}\n"
      "COMMANDS:\n   {{range .VisibleCommands}}{{.Name}}{{with .ShortName}}, {{.}}{{end}}"
      "{{ \"\\t\" }} {{.Description}}\n   {{end}}{{end}}\n",
  };
  return *templates;
}

base::TemplateData TextList(const std::vector<std::string>& texts) {
  base::TemplateData::List list;
  for (const std::string& text : texts) list.emplace_back(text);
  return list;
}

base::TemplateData::Map CommandFields(const Command& command) {
  return {
      {"Name", command.Name},
      {"ShortName", command.ShortName},
      {"Aliases", TextList(command.Aliases)},
      {"Usage", command.Usage},
      {"Description", command.Description},
      {"Category", command.Category},
  };
}

// The commands of a level as the templates list them; the hidden ones only under .Commands.
void AddCommandLists(const std::vector<Command>& commands, base::TemplateData::Map* fields) {
  base::TemplateData::List all;
  base::TemplateData::List visible;
  // Goes one level deep: a command's own subcommands are not added. With one hidden command among
  // three, .Commands gets three entries and .VisibleCommands two.
  for (const Command& command : commands) {
    all.emplace_back(CommandFields(command));
    if (!command.Hidden) visible.emplace_back(CommandFields(command));
  }
  (*fields)["Commands"] = std::move(all);
  (*fields)["VisibleCommands"] = std::move(visible);
}

}  // namespace

const HelpTemplates& GetHelpTemplates() { return Installed(); }

// Assigns in place, so a reference taken earlier from GetHelpTemplates reads the new texts.
void SetHelpTemplates(HelpTemplates templates) { Installed() = std::move(templates); }

base::TemplateData AppHelpData(const App& app) {
  base::TemplateData::Map fields{
      {"Name", app.Name},
      {"Usage", app.Usage},
      {"Version", app.Version},
  };
  AddCommandLists(app.Commands, &fields);
  return fields;
}

base::TemplateData CommandHelpData(const Command& command) {
  base::TemplateData::Map fields = CommandFields(command);
  base::TemplateData::List lines;
  for (const Flag& flag : command.Flags) lines.emplace_back(flag.HelpLine());
  // This copy has to come before the move on the next line, which takes the list's contents away.
  // Both keys hold the same lines, since an option carries no hidden mark.
  fields["Flags"] = lines;
  fields["VisibleFlags"] = std::move(lines);
  return fields;
}

base::TemplateData SubcommandHelpData(const Command& group, const std::string& full_name) {
  base::TemplateData::Map fields = CommandFields(group);
  // A group's help names the group by its full name and shows its description as its usage.
  fields["Name"] = full_name;
  // .Description keeps its value from CommandFields, so a template finds the same text under both
  // names.
  fields["Usage"] = group.Description;
  AddCommandLists(group.Subcommands, &fields);
  return fields;
}

base::Result<std::string> RenderHelp(const std::string& source, const base::TemplateData& data) {
  return base::RenderTemplate(source, data);
}

}  // namespace cli
