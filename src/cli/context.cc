/*
 * Answers a handler's questions about its options and shows help for its level of the command
 * tree. Option reads go through Find, which pairs a flag with the parsed state at the same index.
 * Help is chosen by name and level, rendered from the template in force and written to the
 * application's Writer.
 */
#include "cli/context.h"

#include <ostream>
#include <utility>

#include "cli/app.h"
#include "cli/help.h"

namespace cli {
namespace {

base::Error WriteHelp(App& app, const std::string& source, const base::TemplateData& data) {
  // Rendered in full first, so a template that fails writes nothing.
  base::Result<std::string> text = RenderHelp(source, data);
  if (!text.ok()) return text.error();
  *app.Writer << *text;
  app.Writer->flush();
  return {};
}

}  // namespace

Context::Context(App& app, Level level, const Command* command, std::vector<Flag> flags,
                 ParsedFlags parsed)
    : app_(&app),
      level_(std::move(level)),
      command_(command),
      flags_(std::move(flags)),
      parsed_(std::move(parsed)) {
  // Find uses a flag's index on the states, so there must be one state per flag, even if parsing
  // produced fewer.
  parsed_.states.resize(flags_.size());
}

const FlagState* Context::Find(std::string_view name, const Flag** flag) const {
  for (std::size_t i = 0; i < flags_.size(); ++i) {
    if (flags_[i].HasName(name)) {
      if (flag != nullptr) *flag = &flags_[i];
      return &parsed_.states[i];
    }
  }
  return nullptr;
}

bool Context::IsSet(std::string_view name) const {
  const FlagState* state = Find(name, nullptr);
  return state != nullptr && state->set;
}

std::string Context::String(std::string_view name) const {
  const Flag* flag = nullptr;
  const FlagState* state = Find(name, &flag);
  if (state == nullptr) return {};
  switch (flag->Kind) {
    case FlagKind::kStringSlice: {
      std::string printed = "[";
      for (std::size_t i = 0; i < state->values.size(); ++i) {
        if (i > 0) printed += ' ';
        printed += state->values[i];
      }
      return printed + "]";
    }
    case FlagKind::kInt:
      // Goes through Int so that an option not given prints its default, such as "-1", rather than
      // an empty text.
      return std::to_string(Int(name));
    case FlagKind::kBool:
      return Bool(name) ? "true" : "false";
    case FlagKind::kString:
      break;
  }
  return state->values.empty() ? std::string() : state->values.back();
}

std::int64_t Context::Int(std::string_view name) const {
  const Flag* flag = nullptr;
  const FlagState* state = Find(name, &flag);
  if (state == nullptr) return 0;
  return state->set ? state->number : flag->Default;
}

bool Context::Bool(std::string_view name) const {
  const FlagState* state = Find(name, nullptr);
  // The last value wins when a switch is repeated.
  return state != nullptr && !state->values.empty() && state->values.back() == "true";
}

std::vector<std::string> Context::StringSlice(std::string_view name) const {
  const FlagState* state = Find(name, nullptr);
  return state == nullptr ? std::vector<std::string>() : state->values;
}

base::Error Context::ShowAppHelp() {
  return WriteHelp(*app_, GetHelpTemplates().app, AppHelpData(*app_));
}

base::Error Context::ShowCommandHelp(std::string_view name) {
  if (name.empty()) {
    // The list of the level's commands; at the top level the application's, in the same form.
    if (level_.group == nullptr) {
      // Uses the subcommand template with the application's data, unlike ShowAppHelp, which uses
      // the app template.
      return WriteHelp(*app_, GetHelpTemplates().subcommand, AppHelpData(*app_));
    }
    return WriteHelp(*app_, GetHelpTemplates().subcommand,
                     SubcommandHelpData(*level_.group, level_.full_name));
  }
  // A default-made Level has no command list; a name is then treated as unknown.
  const Command* found = level_.commands == nullptr ? nullptr : FindCommand(*level_.commands, name);
  if (found == nullptr) {
    if (!app_->CommandNotFound) {
      return base::Error::New("No help topic for '" + std::string(name) + "'");
    }
    // The hook returns nothing, so an unknown name counts as success once it has run.
    app_->CommandNotFound(*this, std::string(name));
    return {};
  }
  if (found->IsGroup()) {
    // The group's path is the level's path and its name: "voreradadozo orbitra" and "workspace"
    // give "voreradadozo orbitra workspace".
    return WriteHelp(*app_, GetHelpTemplates().subcommand,
                     SubcommandHelpData(*found, level_.full_name + " " + found->Name));
  }
  return WriteHelp(*app_, GetHelpTemplates().command, CommandHelpData(*found));
}

}  // namespace cli
