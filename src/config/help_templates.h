#pragma once
// The three help templates that the command tree installs in the command-line framework: the
// application's help, a single command's help and a command group's help. Each is assembled from
// catalogue texts in the chosen locale and fixed template text, and is parsed as a whole only
// afterwards, so that a catalogue text may carry template actions of its own (the more-information
// line carries "{{.Name}}" into the application's help).
#include "cli/help.h"

namespace config {

// Assembles the three templates with the plug-in's `T` in the locale chosen by then. The
// application is given them when it is made (commands::GetApp); the handshake never needs them.
cli::HelpTemplates MakeHelpTemplates();

}  // namespace config
