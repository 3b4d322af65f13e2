#pragma once
// Colours of the terminal and the process-wide decision whether to write them.
//
// Every colour function wraps its text in one SGR sequence ("ESC[<attributes>m" ... "ESC[0m")
// while the colour switch is on, and returns the text unchanged while it is off. Escapes are
// written unchanged to the streams: terminals interpret them themselves.
#include <ostream>
#include <string>
#include <string_view>

#include "platform/env.h"

namespace runtime::terminal {

// The writers over standard output and standard error that the UI and the trace logger use.
std::ostream& Output();
std::ostream& ErrOutput();

// The component's start-up, first thing in the plug-in: the terminal test, the first colour
// decision, which only the environment `env` and the terminal can decide since the host's
// preference is not known yet, and the cell width of ambiguous characters (display_width.h).
void StartUp(const platform::EnvSnapshot& env);

// Whether standard output was a terminal when the process started (`StartUp`); false before.
extern bool TerminalSupportsColors;
// The host's colour preference: "true", "false", anything else for none (the preference until it
// is set). Set once by the plug-in's run from the context's colour setting.
void SetUserAskedForColors(std::string_view preference);

// The colour decision: the environment's "false"/"true" first, then the host's preference, then
// the terminal test.
bool ColorsEnabled(const platform::EnvSnapshot& env);
// Sets the colour switch to `ColorsEnabled(env)`.
void InitColorSupport(const platform::EnvSnapshot& env);
// The colour switch itself, read by every colour function at each call.
void SetColorSwitch(bool on);
bool ColorSwitch();

// Wraps `message` in the SGR attributes `color` (such as "32;1") when the switch is on.
std::string Colorize(std::string_view message, std::string_view color);
// Removes every colour and erase-in-line sequence of the form this component writes.
std::string Decolorize(std::string_view message);

std::string HeaderColor(std::string_view message);              // bold
std::string CommandColor(std::string_view message);             // yellow, bold
std::string FailureColor(std::string_view message);             // red, bold
std::string SuccessColor(std::string_view message);             // green, bold
std::string PromptColor(std::string_view message);              // cyan, bold
std::string TableContentHeaderColor(std::string_view message);  // cyan, bold
std::string WarningColor(std::string_view message);             // magenta, bold

// Whether standard output is a terminal.
bool IsTerminal();

}  // namespace runtime::terminal
