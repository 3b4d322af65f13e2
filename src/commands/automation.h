#pragma once
// What the four automation families (`action`, `job`, `inventory`, `resource-query`) share on
// top of the command-family pattern: required values asked for at the terminal unless
// `--no-prompt` is given, optional prompts, the whole request read from `--file`, the variable
// options, and the one page a list command asks for.
//
//   struct OrbitraActionCommands : AutomationCommands { ... };
//
//   base::Result<std::string> id =
//       RequiredValue(context, "id", "required_flags_for_get_action_not_passed");
//   if (!id.ok()) return id.error();
//
// A required value that is missing (not given with `--no-prompt`, or an empty answer) prints
// "FAILED", the command's missing-value message, the incorrect-usage line and the command's
// help, and ends the command with exit code 1 and no further text. An answer that cannot be read
// ends it with the prompt's error.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "cli/context.h"
#include "commands/command_family.h"
#include "orbitra/payloads_action.h"

namespace commands {

// The largest page a list command asks for.
inline constexpr int64_t kMaxListLimit = 200;

// The one request of a list command. `send` is false for a limit of 0: nothing is asked for and
// the empty list is printed.
struct ListPage {
  bool send = false;
  int64_t limit = 0;
  int64_t offset = 0;
};

// The page for the `--limit` and `--offset` values (-1: not given): no limit asks for the
// maximum with the offset as given (a negative one is left out of the request); a limit from 1
// to the maximum is asked for with the offset raised to 0. No value for a limit above the
// maximum, a usage error.
std::optional<ListPage> ListWindow(int64_t limit, int64_t offset);

// An `--input`/`--env` value split at its first "=": the name before it, the value after it. No
// value for a text without "=".
std::optional<orbitra::VariableData> SplitVariable(std::string_view item);

struct AutomationCommands : CommandFamily {
  // Asks "Enter <name>" (the long option name) and reads the answer, trimmed; `hidden` reads it
  // without echo.
  base::Result<std::string> AskFor(std::string_view name, bool hidden = false) const;

  // "FAILED" with the translated missing-value message, then the usage error; the outcome to
  // return is an empty exit error of code 1 (or the help's own error).
  base::Error MissingValue(cli::Context& context, std::string_view missing_key) const;

  // A required value: the option's value unchanged when it is given (even empty); else the
  // answer to its prompt. Not given with `--no-prompt`, or answered with nothing: the missing
  // value (above) as the error.
  base::Result<std::string> RequiredValue(cli::Context& context, std::string_view name,
                                          std::string_view missing_key) const;
  // The required values in order, each settled before the next is looked at; they share one
  // missing-value message.
  base::Result<std::vector<std::string>> RequiredValues(
      cli::Context& context, std::initializer_list<std::string_view> names,
      std::string_view missing_key) const;
  // A required value that never fails: as above, but `fallback` where a missing value would be.
  base::Result<std::string> ValueOr(cli::Context& context, std::string_view name,
                                    std::string_view fallback) const;

  // An optional value asked for: the answer (possibly empty) when the option is not given and
  // `--no-prompt` is not given; no value when nothing was asked.
  base::Result<std::optional<std::string>> OptionalValue(cli::Context& context,
                                                         std::string_view name,
                                                         bool hidden = false) const;

  // One list of variables from a repeatable option ("input", "env") and its file companion
  // ("input-file", "env-file"). The option's well-formed values replace `list` when there is at
  // least one (a value without "=" only warns); the file's JSON array of variables is appended
  // after them, every key kept. A file that cannot be read or decoded fails as a request file.
  base::Error ReadVariables(cli::Context& context, std::string_view option,
                            std::string_view file_option,
                            std::vector<orbitra::VariableData>& list) const;

  // The get of a record with two forms: the id settled from `--id` or its prompt (`missing_key`
  // when there is none), then with `--profile` exactly "detailed" `detailed(id)` shown through
  // `print_detailed`, with any other profile (or none) `summary(id)` through `print_summary`; a
  // failure of either says the text of `failed_key`.
  template <class Detailed, class PrintDetailed, class Summary, class PrintSummary>
  base::Error ShowProfile(cli::Context& context, std::string_view missing_key,
                          std::string_view failed_key, Detailed&& detailed,
                          PrintDetailed&& print_detailed, Summary&& summary,
                          PrintSummary&& print_summary) const {
    base::Result<std::string> id = RequiredValue(context, "id", missing_key);
    if (!id.ok()) return id.error();
    if (context.String("profile") == "detailed") {
      return Show(context, detailed(*id), failed_key, print_detailed);
    }
    return Show(context, summary(*id), failed_key, print_summary);
  }

  // A command on one record: the id settled from `--id` or its prompt (`missing_key` when there
  // is none), then `fetch(id)` shown as a service result.
  template <class Fetch, class Printer>
  base::Error ShowRecord(cli::Context& context, std::string_view missing_key, Fetch&& fetch,
                         std::string_view failed_key, Printer&& print_table) const {
    base::Result<std::string> id = RequiredValue(context, "id", missing_key);
    if (!id.ok()) return id.error();
    return Show(context, fetch(*id), failed_key, print_table);
  }

  // A delete command: the id settled from `--id` or its prompt (`missing_key` when there is
  // none), then the confirmed delete, asked even with `--no-prompt`.
  base::Error DeleteByID(cli::Context& context, std::string_view missing_key,
                         const DeleteTexts& texts,
                         const std::function<base::Error(const std::string&)>& remove) const;

  // The list step, after the command's required values: the page of `--limit` and `--offset`
  // (a limit above the maximum is the usage error), then the empty list for a limit of 0, else
  // the one page `fetch(page)` answers, shown through `print_table`.
  //
  //   return ShowListPage(context, [&](const ListPage& page) { return api->List(...); },
  //                       "failed_getting_all_actions", utils::PrintActionListTable);
  template <class Fetch, class Printer>
  base::Error ShowListPage(cli::Context& context, Fetch&& fetch, std::string_view failed_key,
                           Printer&& print_table) const {
    using List = std::decay_t<decltype(*fetch(std::declval<const ListPage&>()))>;
    std::optional<ListPage> page = ListWindow(context.Int("limit"), context.Int("offset"));
    if (!page) return ShowUsage(context);
    if (!page->send) return Show(context, List(), print_table);
    return Show(context, fetch(*page), failed_key, print_table);
  }

 private:
  // The value of a given option (even empty), else the answer to its prompt; no value with
  // `--no-prompt` or for an empty answer.
  base::Result<std::optional<std::string>> GivenOrAnswered(cli::Context& context,
                                                           std::string_view name) const;
};

}  // namespace commands
