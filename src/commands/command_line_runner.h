#pragma once
// For tests of the command families: runs one command line through the plug-in's application, as
// the plug-in's run does, over a UI on string streams and with the process exit recorded instead
// of taken.
//
//   FakeAPI api;  // any orbitra::API
//   CommandLineRun run = RunCommandLine({"workspace", "get", "--id", "x"}, &api);
//   EXPECT_EQ(run.out, "...");
//   EXPECT_EQ(run.exits, std::vector<int>{});
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "commands/app.h"
#include "commands/command_family.h"
#include "runtime/terminal/color.h"
#include "runtime/terminal/ui.h"

namespace commands {

struct CommandLineRun {
  std::string out;         // standard output: the UI's output, help and usage texts
  std::string err;         // standard error: FAILED blocks and the text of a returned error
  std::vector<int> exits;  // the codes the process would have ended with
  base::Error returned;    // what the application run returned
};

// The start-up step the command tree relies on: colours off.
inline void InitCommandTreeForTests() { runtime::terminal::SetColorSwitch(false); }

// Changes the application before it runs (for example its commands); `refs` are the references
// the tree was built with, for building further families.
using AdjustApp = std::function<void(cli::App& app, const CommandFamily& refs)>;

// Runs `args` (the words after the plug-in's name) with `input` as standard input.
inline CommandLineRun RunCommandLine(const std::vector<std::string>& args,
                                     orbitra::API* api = nullptr, const std::string& input = "",
                                     const AdjustApp& adjust = {}) {
  InitCommandTreeForTests();
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<runtime::terminal::UI> ui = runtime::terminal::NewUI(in, out, err);
  CommandLineRun run;
  cli::App app = GetApp(ui.get(), nullptr, api);
  app.Stderr = &err;
  app.Exit = [&run](int code) { run.exits.push_back(code); };
  if (adjust) adjust(app, CommandFamily{ui.get(), nullptr, api});
  std::vector<std::string> line = {"orbitra"};
  line.insert(line.end(), args.begin(), args.end());
  run.returned = app.Run(line);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The record under `path` (words below `group`), or null.
inline const cli::Command* FindCommand(const cli::Command& group,
                                       const std::vector<std::string>& path) {
  const cli::Command* at = &group;
  for (const std::string& word : path) {
    const cli::Command* next = nullptr;
    for (const cli::Command& sub : at->Subcommands) {
      if (sub.Name == word) next = &sub;
    }
    if (next == nullptr) return nullptr;
    at = next;
  }
  return at;
}

}  // namespace commands
