#pragma once
// The terminal through which the plug-in's run, its commands and its printers talk to the user:
// plain messages, warnings, the success line "OK", the three-line failure block, prompts and
// tables. One `TerminalUI` per process, over standard input, standard output and standard error.
//
//   ui.Say("Workspace %s created", {id});       // formatted, then a line feed
//   ui.Say("100% done");                         // no arguments: the text as it is
//   ui.Failed("%s", {message});                  // on standard error
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "base/format/format.h"
#include "runtime/terminal/prompt.h"
#include "runtime/terminal/table.h"

namespace runtime::terminal {

// The arguments of a printf-style format; an empty list means "no arguments", and then `Say`,
// `Error` and `Failed` write the format unchanged.
using FormatArgs = std::vector<base::FormatArg>;

// Operations in slot order.
class UI {
 public:
  virtual ~UI() = default;
  virtual base::Result<std::string> Ask(std::string_view format, const FormatArgs& args = {}) = 0;
  virtual base::Result<std::string> AskForPassword(std::string_view format,
                                                   const FormatArgs& args = {}) = 0;
  virtual terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                         PromptOptions options = {}) = 0;
  virtual base::Result<bool> Confirm(std::string_view format, const FormatArgs& args = {}) = 0;
  virtual base::Result<bool> ConfirmWithDefault(bool default_bool, std::string_view format,
                                                const FormatArgs& args = {}) = 0;
  // FAILED in bold red, the message and an empty line, on the error output; one write each.
  virtual void Failed(std::string_view format, const FormatArgs& args = {}) = 0;
  // OK in bold green.
  virtual void Ok() = 0;
  virtual terminal::Prompt Prompt(std::string message, PromptOptions options = {}) = 0;
  virtual void Say(std::string_view format, const FormatArgs& args = {}) = 0;
  // The position of the chosen entry, -1 when nothing was chosen or on error.
  virtual base::Result<int> SelectOne(const std::vector<std::string>& choices,
                                      std::string_view format, const FormatArgs& args = {}) = 0;
  virtual std::unique_ptr<terminal::Table> Table(std::vector<std::string> headers) = 0;
  // The formatted text in bold magenta.
  virtual void Warn(std::string_view format, const FormatArgs& args = {}) = 0;
  // The output writer; the command-line framework writes help and usage texts there.
  virtual std::ostream& Writer() = 0;
};

// The implementation over borrowed streams (never closed here).
class TerminalUI : public UI {
 public:
  // `in_fd` is the descriptor behind `in` (0 for standard input), -1 when there is none.
  TerminalUI(std::istream& in, int in_fd, std::ostream& out, std::ostream& err_out);

  base::Result<std::string> Ask(std::string_view format, const FormatArgs& args = {}) override;
  base::Result<std::string> AskForPassword(std::string_view format,
                                           const FormatArgs& args = {}) override;
  terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                 PromptOptions options = {}) override;
  base::Result<bool> Confirm(std::string_view format, const FormatArgs& args = {}) override;
  base::Result<bool> ConfirmWithDefault(bool default_bool, std::string_view format,
                                        const FormatArgs& args = {}) override;
  void Failed(std::string_view format, const FormatArgs& args = {}) override;
  void Ok() override;
  terminal::Prompt Prompt(std::string message, PromptOptions options = {}) override;
  void Say(std::string_view format, const FormatArgs& args = {}) override;
  base::Result<int> SelectOne(const std::vector<std::string>& choices, std::string_view format,
                              const FormatArgs& args = {}) override;
  std::unique_ptr<terminal::Table> Table(std::vector<std::string> headers) override;
  void Warn(std::string_view format, const FormatArgs& args = {}) override;
  std::ostream& Writer() override;

  // The twin of `Say` on the error output.
  void Error(std::string_view format, const FormatArgs& args = {});

 private:
  terminal::Prompt Bound(terminal::Prompt prompt);

  std::istream& in_;
  int in_fd_;
  std::ostream& out_;
  std::ostream& err_out_;
};

// A UI over the given streams; the input has no descriptor, so it is never a terminal.
std::unique_ptr<UI> NewUI(std::istream& in, std::ostream& out, std::ostream& err_out);
// The UI over standard input, `Output()` and `ErrOutput()`.
std::unique_ptr<UI> NewStdUI();

// Writes `text` in one write and flushes; write failures are ignored.
void WriteAll(std::ostream& out, std::string_view text);

}  // namespace runtime::terminal
