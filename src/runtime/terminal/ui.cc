/*
 * Carries messages and questions between the program and its user over borrowed streams. A message
 * becomes one line and goes out through `WriteAll`, so it is flushed before the call returns. A
 * question is built as a prompt, gets its streams in `Bound`, and its `Resolve` fills a local
 * variable that is returned together with the error. The streams must outlive the UI and the
 * tables it hands out.
 */
#include "runtime/terminal/ui.h"

#include <unistd.h>

#include <span>

#include "base/process/standard_streams.h"
#include "runtime/i18n/i18n.h"
#include "runtime/terminal/color.h"

namespace runtime::terminal {
namespace {

using i18n::T;

std::string Format(std::string_view format, const FormatArgs& args) {
  return base::SprintfArgs(format, std::span<const base::FormatArg>(args.data(), args.size()));
}

// With arguments the format is filled; without, it is written as it is ("%" included).
std::string Line(std::string_view format, const FormatArgs& args) {
  if (args.empty()) return std::string(format) + "\n";
  return Format(std::string(format) + "\n", args);
}

}  // namespace

void WriteAll(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  out.clear();  // a failed write is ignored; the next one is attempted
}

TerminalUI::TerminalUI(std::istream& in, int in_fd, std::ostream& out, std::ostream& err_out)
    : in_(in), in_fd_(in_fd), out_(out), err_out_(err_out) {}

std::unique_ptr<UI> NewUI(std::istream& in, std::ostream& out, std::ostream& err_out) {
  return std::make_unique<TerminalUI>(in, -1, out, err_out);
}

std::unique_ptr<UI> NewStdUI() {
  return std::make_unique<TerminalUI>(base::StandardInput(), STDIN_FILENO, Output(), ErrOutput());
}

void TerminalUI::Say(std::string_view format, const FormatArgs& args) {
  WriteAll(out_, Line(format, args));
}

void TerminalUI::Error(std::string_view format, const FormatArgs& args) {
  WriteAll(err_out_, Line(format, args));
}

void TerminalUI::Warn(std::string_view format, const FormatArgs& args) {
  // `Format` runs even without arguments, so a literal percent sign has to be doubled: "100%%
  // sure" prints "100% sure". `Say` then gets no arguments, so a percent sign that came in through
  // an argument is not read as a format again.
  Say(WarningColor(Format(format, args)));
}

void TerminalUI::Ok() { Say(SuccessColor(T("OK"))); }

void TerminalUI::Failed(std::string_view format, const FormatArgs& args) {
  Error(FailureColor(T("FAILED")));
  Error(format, args);
  // An empty format gives a lone line feed, the empty line that closes the block.
  Error("");
}

std::ostream& TerminalUI::Writer() { return out_; }

std::unique_ptr<terminal::Table> TerminalUI::Table(std::vector<std::string> headers) {
  return NewTable(out_, std::move(headers));
}

// Both prompt makers pass through here, so a prompt has its streams before a caller can resolve
// it.
terminal::Prompt TerminalUI::Bound(terminal::Prompt prompt) {
  prompt.Bind(in_, in_fd_, out_);
  return prompt;
}

terminal::Prompt TerminalUI::Prompt(std::string message, PromptOptions options) {
  return Bound(NewPrompt(std::move(message), std::move(options)));
}

terminal::Prompt TerminalUI::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                           PromptOptions options) {
  return Bound(NewChoicesPrompt(std::move(message), std::move(choices), std::move(options)));
}

base::Result<std::string> TerminalUI::Ask(std::string_view format, const FormatArgs& args) {
  std::string answer;
  PromptOptions options;
  options.HideDefault = true;
  // One answer is read; a bad one comes back as an error instead of being asked again.
  options.NoLoop = true;
  base::Error e = Prompt(Format(format, args), options).Resolve(&answer);
  return {answer, e};
}

base::Result<std::string> TerminalUI::AskForPassword(std::string_view format,
                                                     const FormatArgs& args) {
  std::string passwd;
  PromptOptions options;
  options.HideInput = true;
  options.HideDefault = true;
  options.NoLoop = true;
  base::Error e = Prompt(Format(format, args), options).Resolve(&passwd);
  return {passwd, e};
}

base::Result<bool> TerminalUI::Confirm(std::string_view format, const FormatArgs& args) {
  return ConfirmWithDefault(false, format, args);
}

base::Result<bool> TerminalUI::ConfirmWithDefault(bool default_bool, std::string_view format,
                                                  const FormatArgs& args) {
  // Holds the default until an answer replaces it, so an empty line returns `default_bool`.
  bool yn = default_bool;
  PromptOptions options;
  options.HideDefault = true;
  options.NoLoop = true;
  base::Error e = Prompt(Format(format, args), options).Resolve(&yn);
  return {yn, e};
}

base::Result<int> TerminalUI::SelectOne(const std::vector<std::string>& choices,
                                        std::string_view format, const FormatArgs& args) {
  std::string selected;
  PromptOptions options;
  // `NoLoop` stays off here: a number outside the list is reported and the question asked again.
  options.HideDefault = true;
  base::Error e = ChoicesPrompt(Format(format, args), choices, options).Resolve(&selected);
  if (e) return {-1, e};
  for (size_t i = 0; i < choices.size(); ++i) {
    // The match is by text, so with the choices "a", "a" the answer 2 gives position 0.
    if (choices[i] == selected) return static_cast<int>(i);
  }
  // An empty answer leaves `selected` empty; when no choice has that text, the result is -1
  // without an error.
  return -1;
}

}  // namespace runtime::terminal
