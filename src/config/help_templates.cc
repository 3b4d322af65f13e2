/*
 * Joins catalogue texts and fixed template pieces into the help templates. Each text is looked up
 * during the call, so the locale has to be set beforehand and a later change needs a new call.
 */
#include "config/help_templates.h"

#include "i18n/i18n.h"

namespace config {
namespace {

// A template action that writes one tab.
constexpr const char* kTab = "{{ \"\\t\" }}";

}  // namespace

cli::HelpTemplates MakeHelpTemplates() {
  using i18n::T;
  // Each row ends with a line break and the next row's indent, so a line of three spaces follows
  // the last command.
  const std::string commandList =
      std::string("\n   {{range .VisibleCommands}}{{.Name}}{{with .ShortName}}, {{.}}{{end}}") +
      kTab + " {{.Description}}\n   {{end}}";

  cli::HelpTemplates templates;
  templates.app =
      T("help_name") + "\n   {{.Name}} - {{.Usage}}\n\n" + T("help_usage") +
      "\n   {{.Name}} command [arguments...] [options...]\n\n" + T("help_commands") + commandList +
      "\n" +
      T("help_more_information", base::TemplateData::Map{{"CmdHelp", "{{.Name}} help [command]"}}) +
      "\n\n";

  // Inside the "with" block the dot is the short name, so "{{.}}" prints the alias.
  templates.command = T("help_name") + "\n   {{.Name}} - {{.Description}}{{with .ShortName}}\n" +
                      T("help_alias") + "\n   {{.}}{{end}}\n\n" + T("help_usage") +
                      "\n   {{.Usage}}\n{{with .VisibleFlags}}\n" + T("help_options") +
                      "\n{{range .}}   {{.}}\n{{end}}{{end}}\n";

  templates.subcommand = T("help_name") + "\n   {{.Name}} - {{.Usage}}\n\n" + T("help_usage") +
                         "\n   {{.Name}} command [arguments...] [options...]\n{{if .Commands}}\n" +
                         T("help_commands") + commandList + "{{end}}\n";
  return templates;
}

}  // namespace config
