/*
 * Settles the values that the automation commands work on. `GivenOrAnswered` holds the shared
 * order of choice: the option first, then nothing under `--no-prompt`, then the prompt.
 * `RequiredValue` and `ValueOr` differ only in what they do when that yields no value. The
 * remaining steps pick a list page, collect variables from options and a file, and settle the id
 * of a delete. A prompt that cannot be read passes its error straight to the caller.
 */
#include "commands/automation.h"

#include <utility>

#include "cli/exit_error.h"
#include "i18n/i18n.h"
#include "runtime/terminal/ui.h"

namespace commands {
namespace {

constexpr std::string_view kNoPrompt = "no-prompt";

}  // namespace

// Examples as (limit, offset): (250, 0) gives no value, (0, 5) sends nothing, (-1, -1) gives limit
// 200 with offset -1, and (50, -1) gives limit 50 with offset 0.
std::optional<ListPage> ListWindow(int64_t limit, int64_t offset) {
  if (limit > kMaxListLimit) return std::nullopt;
  if (limit == 0) return ListPage{};
  if (limit < 0) return ListPage{true, kMaxListLimit, offset};
  return ListPage{true, limit, offset < 0 ? 0 : offset};
}

// Only the first "=" splits, so "a=b=c" gives name "a" and value "b=c". "a=" has an empty value
// and "=x" an empty name; both are accepted.
std::optional<orbitra::VariableData> SplitVariable(std::string_view item) {
  const std::size_t equals = item.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  orbitra::VariableData variable;
  variable.Name = std::string(item.substr(0, equals));
  variable.Value = std::string(item.substr(equals + 1));
  return variable;
}

base::Result<std::string> AutomationCommands::AskFor(std::string_view name, bool hidden) const {
  // "Enter <name>" is one catalogue id per option name.
  const std::string question = i18n::T("Enter " + std::string(name));
  return hidden ? ui->AskForPassword(question) : ui->Ask(question);
}

// Never returns success, so callers can pass the result on as their error. An error from showing
// the help takes the place of the exit error.
base::Error AutomationCommands::MissingValue(cli::Context& context,
                                             std::string_view missing_key) const {
  ui->Failed(i18n::T(missing_key));
  if (base::Error err = ShowUsage(context)) return err;
  return cli::NewExitError("", 1);
}

// A given option wins even when it is empty, but an empty answer counts as no value.
base::Result<std::optional<std::string>> AutomationCommands::GivenOrAnswered(
    cli::Context& context, std::string_view name) const {
  if (context.IsSet(name)) return std::optional<std::string>(context.String(name));
  if (context.IsSet(kNoPrompt)) return std::optional<std::string>();
  base::Result<std::string> answer = AskFor(name);
  if (!answer.ok()) return answer.error();
  if (answer->empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::move(*answer));
}

base::Result<std::string> AutomationCommands::RequiredValue(cli::Context& context,
                                                            std::string_view name,
                                                            std::string_view missing_key) const {
  base::Result<std::optional<std::string>> value = GivenOrAnswered(context, name);
  if (!value.ok()) return value.error();
  if (!*value) return MissingValue(context, missing_key);
  return std::move(**value);
}

// The fallback covers `--no-prompt` and an empty answer. An option given as empty stays empty, and
// an unreadable prompt is still an error.
base::Result<std::string> AutomationCommands::ValueOr(cli::Context& context, std::string_view name,
                                                      std::string_view fallback) const {
  base::Result<std::optional<std::string>> value = GivenOrAnswered(context, name);
  if (!value.ok()) return value.error();
  return value->value_or(std::string(fallback));
}

base::Result<std::vector<std::string>> AutomationCommands::RequiredValues(
    cli::Context& context, std::initializer_list<std::string_view> names,
    std::string_view missing_key) const {
  std::vector<std::string> values;
  // Stops at the first value that is missing, so the user is not prompted for the later ones.
  for (std::string_view name : names) {
    base::Result<std::string> value = RequiredValue(context, name, missing_key);
    if (!value.ok()) return value.error();
    values.push_back(std::move(*value));
  }
  return values;
}

base::Result<std::optional<std::string>> AutomationCommands::OptionalValue(cli::Context& context,
                                                                           std::string_view name,
                                                                           bool hidden) const {
  // No value also means the option was given, so the caller has to read the option itself. An
  // empty answer comes back as an empty string.
  if (context.IsSet(name) || context.IsSet(kNoPrompt)) return std::optional<std::string>();
  base::Result<std::string> answer = AskFor(name, hidden);
  if (!answer.ok()) return answer.error();
  return std::optional<std::string>(std::move(*answer));
}

base::Error AutomationCommands::ReadVariables(cli::Context& context, std::string_view option,
                                              std::string_view file_option,
                                              std::vector<orbitra::VariableData>& list) const {
  // Collected apart from `list`, so that when every value is malformed the caller's entries stay
  // as they were.
  std::vector<orbitra::VariableData> given;
  for (const std::string& item : context.StringSlice(option)) {
    std::optional<orbitra::VariableData> variable = SplitVariable(item);
    if (!variable) {
      ui->Warn(i18n::T("wrong_format_inputs"), {item});
      continue;
    }
    given.push_back(std::move(*variable));
  }
  if (!given.empty()) list = std::move(given);
  if (!context.IsSet(file_option)) return {};
  // Decoded into its own list, so a file that fails adds nothing to `list`, though option values
  // have already replaced its contents by then. With old entry x, option a=1 and a file holding b,
  // the result is a, b.
  std::vector<orbitra::VariableData> from_file;
  if (base::Error err = ReadRequestFile(context.String(file_option), from_file)) return err;
  for (orbitra::VariableData& variable : from_file) list.push_back(std::move(variable));
  return {};
}

base::Error AutomationCommands::DeleteByID(
    cli::Context& context, std::string_view missing_key, const DeleteTexts& texts,
    const std::function<base::Error(const std::string&)>& remove) const {
  // The id is settled before the confirmation, so a missing id ends the command without asking.
  base::Result<std::string> id = RequiredValue(context, "id", missing_key);
  if (!id.ok()) return id.error();
  return ConfirmAndDelete(context, *id, texts, remove);
}

}  // namespace commands
