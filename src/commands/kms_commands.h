#pragma once
// The `kms` group: key-management settings of a location (`kms info`, `kms enable`) and the
// key-management instances and root keys the service can discover (`kms instances ls`).
#include <array>
#include <string_view>

#include "base/errors/error.h"
#include "cli/command.h"
#include "cli/context.h"
#include "commands/command_family.h"

namespace orbitraserviceapiv1 {
struct KMSSettings;
}

namespace commands {

// The encryption schemes `kms enable` and `kms instances ls` accept, matched exactly.
inline constexpr std::array<std::string_view, 2> Schemes = {"byok", "kyok"};

// A root key's CRN as the commands accept it: ten colon-separated parts, the ninth exactly "key";
// nothing else is looked at, empty parts included.
bool ValidateCRN(std::string_view crn);

struct SettingsCommands : CommandFamily {
  cli::Command GetMetadata() const;

  base::Error Info(cli::Context& context) const;
  base::Error Enable(cli::Context& context) const;
  base::Error Instances(cli::Context& context) const;

  // The settings as JSON for `--json` or `--output json`, else as the table and "OK"; another
  // `--output` value gets no warning here.
  void PrintResponse(cli::Context& context, const orbitraserviceapiv1::KMSSettings& settings) const;
};

}  // namespace commands
