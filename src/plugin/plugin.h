#pragma once
// The plug-in object the host runtime starts: its metadata for the host, and the run of one
// command line (tracing, terminal, colours, login and token checks, endpoint, client, application).
#include <string>
#include <vector>

#include "platform/env.h"
#include "runtime/plugin/plugin.h"

namespace plugin {

class Plugin : public runtime::plugin::Plugin {
 public:
  runtime::plugin::PluginMetadata GetMetadata() override;
  void Run(runtime::plugin::PluginContext& context, const std::vector<std::string>& args) override;

  // The exit code a run that returned asks for: 0, or 1 when it stopped before the command (not
  // logged in, a token that could not be refreshed).
  int ExitCode() const { return exit_code_; }

 private:
  int exit_code_ = 0;
};

// The host's view of the fifteen top-level commands, in the command tree's order.
std::vector<runtime::plugin::Command> pluginCommandsMetadata();

// The plug-in's start-up, before the runtime takes over, in the process's environment `env`: the
// terminal test and the first colour decision, then the locale is chosen (an unsupported host
// locale stops the process); the data.v1 message set is registered with the protocol-buffer
// runtime. The help templates and the option records are made in the chosen locale when the
// command tree is built.
void StartUp(const platform::EnvSnapshot& env);

// The last-resort handling of a failure that reaches the run: a text that is a bare decimal
// integer n ends the process with exit code n and no output; any other text is written with a
// line feed to standard output and the process ends with exit code 1.
[[noreturn]] void HandleFailure(const std::string& text);

// An allocation that failed anywhere: the FAILED line and "out of memory" on standard error, exit
// code 1. Should even the report find no memory, its fixed English form is written directly.
[[noreturn]] void ReportOutOfMemory();

// Whether the text is an optional sign and decimal digits within the 64-bit signed range.
bool ParseExitCodeText(const std::string& text, long long* code);

}  // namespace plugin
