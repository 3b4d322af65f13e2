#include "cli/app.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>

#include "base/process/process.h"
#include "base/process/standard_streams.h"
#include "cli/help.h"
#include "cli/parse.h"

namespace cli {
namespace {

constexpr std::string_view kHelpCommand = "help";

// The built-in switches a level offers besides its own options, unless an own option already
// uses one of their names. They are never listed in help or in `Flags`.
std::vector<Flag> WithBuiltIns(std::vector<Flag> flags, bool with_version) {
  auto add = [&flags](Flag builtin) {
    for (const std::string& name : builtin.Names()) {
      for (const Flag& own : flags) {
        if (own.HasName(name)) return;
      }
    }
    flags.push_back(std::move(builtin));
  };
  add(BoolFlag("help, h", "show help"));
  if (with_version) add(BoolFlag("version, v", "print the version"));
  return flags;
}

class Runner {
 public:
  explicit Runner(App& app) : app_(app) {}

  base::Error RunApp(std::span<const std::string> args) {
    Level level{nullptr, app_.Name, &app_.Commands};
    std::vector<Flag> flags = WithBuiltIns({}, !app_.Version.empty());
    base::Result<ParsedFlags> parsed = ParseFlags(flags, args);
    Context context(app_, level, nullptr, flags, *parsed);
    if (!parsed.ok()) {
      if (app_.OnUsageError) return Handle(app_.OnUsageError(context, parsed.error(), false));
      return IncorrectUsage(context, parsed.error(), "");
    }
    if (context.Bool("help")) return context.ShowAppHelp();
    if (!app_.Version.empty() && context.Bool("version")) {
      *app_.Writer << app_.Name << " version " << app_.Version << "\n";
      app_.Writer->flush();
      return {};
    }
    return Dispatch(level, context);
  }

 private:
  // The word after a level's options: a command of the level, the hidden help command, or a
  // name to show help for (which reaches the command-not-found hook).
  base::Error Dispatch(const Level& level, Context& context) {
    const std::vector<std::string>& rest = context.Args();
    // Asked for nothing, or for help on nothing: the application's help at the top level.
    const bool top = level.group == nullptr;
    if (rest.empty()) return top ? context.ShowAppHelp() : context.ShowCommandHelp("");
    if (rest[0] == kHelpCommand) {
      if (rest.size() < 2 && top) return context.ShowAppHelp();
      return context.ShowCommandHelp(rest.size() > 1 ? std::string_view(rest[1]) : "");
    }
    const Command* command = FindCommand(*level.commands, rest[0]);
    if (command == nullptr) return context.ShowCommandHelp(rest[0]);
    return RunCommand(level, *command, std::span<const std::string>(rest).subspan(1));
  }

  base::Error RunCommand(const Level& parent, const Command& command,
                         std::span<const std::string> args) {
    std::vector<Flag> flags = WithBuiltIns(command.Flags, false);
    base::Result<ParsedFlags> parsed = ParseFlags(flags, args);
    if (command.IsGroup()) {
      Level level{&command, parent.full_name + " " + command.Name, &command.Subcommands};
      // At a group's own level the context carries no command.
      Context context(app_, level, nullptr, flags, *parsed);
      if (!parsed.ok()) {
        if (command.OnUsageError) {
          return Handle(command.OnUsageError(context, parsed.error(), true));
        }
        return IncorrectUsage(context, parsed.error(), "");
      }
      if (context.Bool("help")) return context.ShowCommandHelp("");
      const std::vector<std::string>& rest = context.Args();
      if (!rest.empty() &&
          (rest[0] == kHelpCommand || FindCommand(command.Subcommands, rest[0]) != nullptr)) {
        return Dispatch(level, context);
      }
      if (command.Action) return Handle(command.Action(context));
      return context.ShowCommandHelp("");
    }
    Context context(app_, parent, &command, flags, *parsed);
    if (!parsed.ok()) {
      if (command.OnUsageError) return Handle(command.OnUsageError(context, parsed.error(), false));
      return IncorrectUsage(context, parsed.error(), command.Name);
    }
    if (context.Bool("help")) return context.ShowCommandHelp(command.Name);
    if (command.Action) return Handle(command.Action(context));
    return {};
  }

  // The framework's own report of an option it cannot parse, where no hook takes it.
  base::Error IncorrectUsage(Context& context, const base::Error& reason,
                             std::string_view help_for) {
    *app_.Writer << "Incorrect Usage. " << reason.Message() << "\n\n";
    app_.Writer->flush();
    base::Error shown = help_for.empty() && context.level().group == nullptr
                            ? context.ShowAppHelp()
                            : context.ShowCommandHelp(help_for);
    return shown ? shown : reason;
  }

  // An error from a handler or hook ends the process.
  base::Error Handle(base::Error err) {
    if (!err) return {};
    const std::string text = err.Message();
    if (!text.empty()) {
      *app_.Stderr << text << "\n";
      app_.Stderr->flush();
    }
    const ExitError* exit_error = err.As<ExitError>();
    app_.Exit(exit_error != nullptr ? exit_error->ExitCode() : 1);
    return err;
  }

  App& app_;
};

}  // namespace

App::App()
    : Writer(&base::StandardOutput()),
      ErrWriter(&base::StandardOutput()),
      Stderr(&base::StandardError()),
      Exit([](int code) { base::Exit(code); }) {}

base::Error App::Run(const std::vector<std::string>& args) {
  std::span<const std::string> rest(args);
  if (!rest.empty()) rest = rest.subspan(1);
  return Runner(*this).RunApp(rest);
}

}  // namespace cli
