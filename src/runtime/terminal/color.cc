/*
 * Decides once per set-up whether text is coloured and keeps the answer in a process-wide switch.
 * StartUp records the terminal test and sets the switch from it and the environment; a host
 * preference given later reaches the switch only when InitColorSupport runs again. The colour
 * functions all go through Colorize, which reads the switch at each call. None of this state is
 * guarded by a lock.
 */
#include "runtime/terminal/color.h"

#include <re2/re2.h>
#include <unistd.h>

#include "base/memory/no_destructor.h"
#include "base/process/standard_streams.h"
#include "platform/env.h"
#include "runtime/terminal/display_width.h"

namespace runtime::terminal {
namespace {

// Returns a reference to the one stored flag, so SetColorSwitch and ColorSwitch share it; it
// starts off, and text stays plain until something turns it on.
bool& Switch() {
  static bool on = false;
  return on;
}

// One SGR or erase-in-line sequence: ESC "[", optionally one or two digits optionally followed
// by ";" and one or two digits, then "m", "|" or "K".
const RE2& DecolorizerRegex() {
  static const base::NoDestructor<RE2> re("\x1B\\[([0-9]{1,2}(;[0-9]{1,2})?)?[m|K]");
  return *re;
}

enum class Preference { kNone, kOn, kOff };

constinit Preference user_preference = Preference::kNone;

}  // namespace

constinit bool TerminalSupportsColors = false;

void StartUp(const platform::EnvSnapshot& env) {
  // This must come before InitColorSupport, because ColorsEnabled reads it when neither the
  // environment nor the host has a preference.
  TerminalSupportsColors = IsTerminal();
  InitColorSupport(env);
  SetEastAsianWidth(EastAsianSetting(env));
}

void SetUserAskedForColors(std::string_view preference) {
  // The match is exact and case-sensitive, so "TRUE" counts as no preference and also clears an
  // earlier one.
  user_preference = preference == "true"    ? Preference::kOn
                    : preference == "false" ? Preference::kOff
                                            : Preference::kNone;
}

std::ostream& Output() { return base::StandardOutput(); }
std::ostream& ErrOutput() { return base::StandardError(); }

bool IsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool ColorsEnabled(const platform::EnvSnapshot& snapshot) {
  const std::string env = snapshot.Get(platform::EnvColor);
  // An environment "false" ends the matter, and "true" overrides a host that said off. With the
  // variable empty, host "false" and a terminal, this is false and the result is no colour.
  const bool user_did_not_disable_color =
      env != "false" && (user_preference != Preference::kOff || env == "true");
  const bool user_enabled_colors = user_preference == Preference::kOn || env == "true";
  return user_did_not_disable_color && (user_enabled_colors || TerminalSupportsColors);
}

void InitColorSupport(const platform::EnvSnapshot& env) { SetColorSwitch(ColorsEnabled(env)); }
void SetColorSwitch(bool on) { Switch() = on; }
bool ColorSwitch() { return Switch(); }

std::string Colorize(std::string_view message, std::string_view color) {
  if (!Switch()) return std::string(message);
  std::string out;
  // The 7 bytes are ESC "[" (2), "m" (1) and the reset ESC "[0m" (4): "x" in "32;1" takes 1 + 4 +
  // 7 = 12.
  out.reserve(message.size() + color.size() + 7);
  out.append("\x1B[").append(color).append("m").append(message).append("\x1B[0m");
  return out;
}

std::string Decolorize(std::string_view message) {
  std::string out(message);
  RE2::GlobalReplace(&out, DecolorizerRegex(), "");
  return out;
}

std::string HeaderColor(std::string_view message) { return Colorize(message, "1"); }
std::string CommandColor(std::string_view message) { return Colorize(message, "33;1"); }
std::string FailureColor(std::string_view message) { return Colorize(message, "31;1"); }
std::string SuccessColor(std::string_view message) { return Colorize(message, "32;1"); }
std::string PromptColor(std::string_view message) { return Colorize(message, "36;1"); }
std::string TableContentHeaderColor(std::string_view message) { return Colorize(message, "36;1"); }
std::string WarningColor(std::string_view message) { return Colorize(message, "35;1"); }

}  // namespace runtime::terminal
