/*
 * Carries out the steps a command handler is made of and builds the command records those handlers
 * hang on. A step speaks to the user through `ui` as it runs and hands a `base::Error` or result
 * back, so the order of calls is the order of the texts. Failure texts that go with a returned
 * error pass through `Fail`, and output passes through `SelectOutput` before anything is printed.
 * The record builders at the end use no family state, only configuration constants, translations
 * and the command table.
 */
#include "commands/command_family.h"

#include <utility>

#include "base/format/format.h"
#include "cli/exit_error.h"
#include "config/constants.h"
#include "i18n/i18n.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"

namespace commands {

base::Error CommandFamily::Run(cli::Context& context) const {
  // The error made here only fills the parameter, which `OnUsageError` leaves unread, so its code
  // 1 does not become the outcome.
  return OnUsageError(context, cli::NewExitError("", 1), true);
}

base::Error CommandFamily::OnUsageError(cli::Context& context, const base::Error&,
                                        bool isSubcommand) const {
  ui->Say(i18n::T("incorrect_usage"));
  if (isSubcommand) {
    return context.ShowCommandHelp(context.command() != nullptr ? context.command()->Name : "");
  }
  // Tested before `front()`, which needs at least one word.
  if (context.Args().empty()) return context.ShowCommandHelp("");
  return context.ShowCommandHelp(context.Args().front());
}

base::Error CommandFamily::Fail(std::string_view failed_key, base::Error err) const {
  ui->Failed(i18n::T(failed_key));
  return err;
}

base::Result<std::string> CommandFamily::ReadInputFile(const std::string& path) const {
  base::Result<std::string> file = utils::FileReader(path);
  // The error `Fail` returns becomes the failed result, so the text has already been said when the
  // caller sees it.
  if (!file.ok()) return Fail("Could not read the file", file.error());
  return file;
}

base::Error CommandFamily::FailDecoding(base::Error err) const {
  return Fail(
      "Could not read the JSON. Check that the information you entered is complete and formatted "
      "correctly in JSON",
      std::move(err));
}

bool CommandFamily::JSONRequested(cli::Context& context) const {
  // Asks whether `--json` was given, not what it holds, unlike `--force` in `Confirm`.
  return context.IsSet("json") || (context.IsSet("output") && context.String("output") == "json");
}

CommandFamily::OutputForm CommandFamily::SelectOutput(cli::Context& context) const {
  // JSON is settled first, so `-j -o yaml` gives JSON without the format warning.
  if (JSONRequested(context)) return OutputForm::kJSON;
  if (context.IsSet("output")) {
    ui->Warn(i18n::T(
        "Could not read the response. Please verify that your requested format is correct. If the "
        "problem persists, contact Torvane Cloud support"));
  }
  return OutputForm::kTable;
}

void CommandFamily::WarnUnreadableResponse() const {
  ui->Warn(i18n::T(
      "Could not read the response. Please verify that your request is correct. If the problem "
      "persists, contact Torvane Cloud support"));
}

base::Error CommandFamily::PrintOutput(cli::Context& context,
                                       const std::function<base::Error()>& print_json,
                                       const std::function<base::Error()>& print_table) const {
  if (SelectOutput(context) == OutputForm::kJSON) {
    // The encoder's error stops here and the command still succeeds, while a table printer's error
    // below is passed on.
    if (print_json()) WarnUnreadableResponse();
    return {};
  }
  if (base::Error err = print_table()) return err;
  ui->Ok();
  return {};
}

base::Result<bool> CommandFamily::Confirm(cli::Context& context,
                                          const std::string& question) const {
  // Reads the value, so `--force=false` still asks.
  if (context.Bool("force")) return true;
  bool yes = false;
  runtime::terminal::Prompt prompt = ui->Prompt(question);
  if (base::Error err = prompt.Resolve(&yes)) return err;
  if (!yes) {
    ui->Warn(i18n::T("abort"));
    return false;
  }
  return true;
}

void CommandFamily::SayDeleted(std::string_view message_key) const {
  ui->Say("%s", {runtime::terminal::PromptColor(i18n::T(message_key))});
  ui->Ok();
}

base::Error CommandFamily::ConfirmAndDelete(
    cli::Context& context, const std::string& id, const DeleteTexts& texts,
    const std::function<base::Error(const std::string&)>& remove) const {
  base::Result<bool> confirmed = Confirm(
      context, base::Sprintf(i18n::T(texts.confirm_key), runtime::terminal::PromptColor(id)));
  if (!confirmed.ok()) return confirmed.error();
  // Declining counts as success: the caller gets an empty error.
  if (!*confirmed) return {};
  if (base::Error err = remove(id)) return Fail(texts.failed_key, err);
  SayDeleted(texts.deleted_key);
  return {};
}

// With P for the plug-in name, `{" workspace ", "get "}` gives "tc P workspace get ", the last
// blank included.
std::string UsageLine(std::initializer_list<std::string_view> pieces) {
  std::string line = "tc ";
  line += config::PluginName;
  for (std::string_view piece : pieces) line += piece;
  return line;
}

// With P for the plug-in name, `{"a", "b"}` gives "tc  P a b", with no blank at the end.
std::string AutomationUsageLine(std::initializer_list<std::string_view> pieces) {
  std::string line = "tc  ";
  line += config::PluginName;
  for (std::string_view piece : pieces) {
    line += ' ';
    line += piece;
  }
  return line;
}

cli::Command NewCommand(std::string name, std::string usage, std::string description) {
  cli::Command command;
  command.Name = std::move(name);
  command.Usage = std::move(usage);
  command.Description = std::move(description);
  return command;
}

cli::Command TopLevel(cli::Command record) {
  record.Category = std::string(config::PluginNameSpace);
  return record;
}

// The table's usage text goes in as a single piece, so in the plain form it must bring its own
// leading blank, while the automation form adds one.
std::string TopLevelUsage(const TopLevelCommand& command) {
  if (command.form == TopLevelCommand::Form::kAutomation) {
    return AutomationUsageLine({command.usage});
  }
  return UsageLine({command.usage});
}

cli::Command NewTopLevelCommand(const TopLevelCommand& command) {
  cli::Command record = TopLevel(NewCommand(std::string(command.name), TopLevelUsage(command),
                                            i18n::T(command.description_key)));
  // An empty alias means the command has none; adding it would list an empty name.
  if (!command.alias.empty()) record.Aliases.emplace_back(command.alias);
  record.Flags.reserve(command.Options().size());
  // The table holds pointers, so each must point to a record; their order is kept in the flags.
  for (const utils::OptionRecord* option : command.Options()) record.Flags.push_back(*option);
  return record;
}

}  // namespace commands
