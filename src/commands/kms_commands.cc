/*
 * Shows and enables the key-management settings of a location and lists the instances found there.
 * Each handler checks its options first and answers a missing or unacceptable one with the usage
 * text, so the service is called only with values that passed. Info and Enable share
 * PrintResponse, while Instances prints JSON directly. ValidateCRN and the scheme list are
 * declared in the header and can be used by other code too.
 */
#include "commands/kms_commands.h"

#include <algorithm>
#include <span>
#include <string>

#include "i18n/i18n.h"
#include "orbitra/api.h"
#include "orbitraserviceapiv1/kms_models.h"
#include "runtime/terminal/ui.h"
#include "utils/flags.h"
#include "utils/json_printer.h"
#include "utils/kms_printer.h"

namespace commands {
namespace {

// The options `kms enable` passes on, each under its name when given; the first six are
// required, tested in this order.
constexpr std::array<std::string_view, 9> kEnableOptions = {
    "location",         "scheme",         "group",         "primary_name",      "primary_crn",
    "primary_endpoint", "secondary_name", "secondary_crn", "secondary_endpoint"};
// A view of the first six entries, not a copy, so reordering kEnableOptions changes what `kms
// enable` demands.
constexpr std::span<const std::string_view> kEnableRequired = std::span(kEnableOptions).first(6);

// The comparison is exact: "byok" passes, while "BYOK" and an empty string do not.
bool IsScheme(std::string_view scheme) {
  return std::find(Schemes.begin(), Schemes.end(), scheme) != Schemes.end();
}

}  // namespace

// Walks from colon to colon without copying. Each colon closes one part, so the final count is the
// number of colons plus one; an empty string ends at 1.
bool ValidateCRN(std::string_view crn) {
  std::size_t part = 1;  // the number of the part that starts at `start`
  std::size_t start = 0;
  std::string_view ninth;
  for (std::size_t colon = crn.find(':'); colon != std::string_view::npos;
       colon = crn.find(':', start)) {
    // A part is cut out at the colon that ends it, so the ninth is captured only when a tenth
    // follows.
    if (part == 9) ninth = crn.substr(start, colon - start);
    ++part;
    start = colon + 1;
  }
  // For "a:b:c:d:e:f:g:h:key:j" the ninth colon cuts out "key" and raises `part` to 10, so the
  // result is true. One more colon would make it 11 and fail.
  return part == 10 && ninth == "key";
}

cli::Command SettingsCommands::GetMetadata() const {
  using namespace utils;
  // The usage pieces are joined as they stand and carry their own blanks. "[--output OUTPUT]" has
  // none after it in `info`, so the line ends in "[--output OUTPUT][--json]".
  cli::Command record = NewGroup(*this, TopLevelCommandNamed("kms"));
  // Records are moved into place; a list built from braces would copy each one.
  cli::Command instances = NewGroup(
      *this, "instances", UsageLine({" kms ", "instances ", "[--output OUTPUT]", "[--json]"}),
      i18n::T("instances_command_description"));
  instances.Subcommands.push_back(
      NewLeaf(*this, "ls",
              UsageLine({" kms ", "instances ", "ls ", "--location LOCATION_NAME ",
                         "--scheme ENCRYPTION_SCHEME ", "[--output OUTPUT]", "[--json]"}),
              i18n::T("ls_command_description"), &SettingsCommands::Instances,
              {LocationFlags, SchemeFlag, JSONFlag, OutputFormatFlag}));
  // Room for the three children pushed below, so that adding them does not move the earlier ones.
  // Their order is the order in the record: info, enable, instances.
  record.Subcommands.reserve(3);
  record.Subcommands.push_back(NewLeaf(
      *this, "info",
      UsageLine({" kms ", "info ", "--location LOCATION_NAME ", "[--output OUTPUT]", "[--json]"}),
      i18n::T("info_command_description"), &SettingsCommands::Info,
      {LocationFlags, JSONFlag, OutputFormatFlag}));
  record.Subcommands.push_back(NewLeaf(
      *this, "enable",
      UsageLine({" kms ", "enable ", "--location LOCATION_NAME ", "--scheme ENCRYPTION_SCHEME ",
                 "--group RESOURCE_GROUP ", "--primary_name PRIMARY_KMS_NAME ",
                 "--primary_crn PRIMARY_KEY_CRN ", "--primary_endpoint PRIMARY_KMSPRIVATEENDPOINT ",
                 "[--secondary_name SECONDARY_KMS_NAME] ", "[--secondary_crn SECONDARY_KEY_CRN] ",
                 "[--secondary_endpoint SECONDARY_KMSPRIVATEENDPOINT] ", "[--output OUTPUT] ",
                 "[--json]"}),
      i18n::T("enable_command_description"), &SettingsCommands::Enable,
      {LocationFlags, SchemeFlag, GroupFlag, PrimaryKmsNameFlag, PrimaryKeyCrnFlag,
       PrimaryKmsEndPointFlag, SecondaryKmsNameFlag, SecondaryKeyCrnFlag, SecondaryKmsEndPointFlag,
       OutputFormatFlag, JSONFlag}));
  record.Subcommands.push_back(std::move(instances));
  return record;
}

void SettingsCommands::PrintResponse(cli::Context& context,
                                     const orbitraserviceapiv1::KMSSettings& settings) const {
  if (JSONRequested(context)) {
    // A true result means the JSON could not be printed. That leads to a warning only, and the
    // calling command still returns success. JSON output gets no closing OK.
    if (utils::PrintPrettyJSON(settings, *ui)) WarnUnreadableResponse();
    return;
  }
  utils::PrintKMSettingsTable(settings, *ui);
  ui->Ok();
}

base::Error SettingsCommands::Info(cli::Context& context) const {
  if (!HasOptions(context, {"location"})) return ShowUsage(context);
  auto settings = api->GetKMSInfo(context.String("location"));
  if (!settings.ok()) return Fail("failed_getting_info", settings.error());
  PrintResponse(context, **settings);
  return {};
}

base::Error SettingsCommands::Enable(cli::Context& context) const {
  if (!HasOptions(context, kEnableRequired)) return ShowUsage(context);
  const std::string secondary_crn = context.String("secondary_crn");
  // An empty `secondary_crn` skips its check, so the secondary key can be left out; a primary CRN
  // is always checked.
  if (!IsScheme(context.String("scheme")) || !ValidateCRN(context.String("primary_crn")) ||
      (!secondary_crn.empty() && !ValidateCRN(secondary_crn))) {
    return ShowUsage(context);
  }
  orbitra::KMSSettingsMap settings;
  // Options that were not given get no entry in the map, which keeps them apart from options given
  // with an empty value.
  for (std::string_view name : kEnableOptions) {
    if (context.IsSet(name)) settings[std::string(name)] = context.String(name);
  }
  auto answer = api->EnableKMS(settings);
  if (!answer.ok()) return Fail("failed_enable_kms", answer.error());
  PrintResponse(context, **answer);
  return {};
}

base::Error SettingsCommands::Instances(cli::Context& context) const {
  if (!HasOptions(context, {"location", "scheme"})) return ShowUsage(context);
  if (!IsScheme(context.String("scheme"))) return ShowUsage(context);
  auto discovery = api->ListInstances(context.String("location"), context.String("scheme"));
  if (!discovery.ok()) return Fail("failed_kms_instance", discovery.error());
  // JSON is the only form here, whatever `--output` says; as in PrintResponse, a printing failure
  // only warns.
  if (utils::PrintPrettyJSON(**discovery, *ui)) WarnUnreadableResponse();
  return {};
}

}  // namespace commands
