/*
 * Prints two tables for each template type in the version reply, one for Terraform itself and one
 * for its providers. PrintVersionTable walks the raw JSON and checks the kind of each value it
 * uses; Text and WrongKind turn a mismatch into an exception that names the place. An element's
 * rows are all gathered before either of its tables is printed.
 */
#include "utils/version_printer.h"

#include <array>
#include <string_view>
#include <utility>

#include "base/errors/error.h"
#include "base/format/format.h"
#include "i18n/i18n.h"
#include "utils/table_printing.h"

namespace utils {
namespace {

// The keys of a template type's object that the providers table shows; each is also the
// message id of its row label.
constexpr std::array<std::string_view, 7> kProviderKeys = {"ansible",
                                                           "mz_client",
                                                           "helm_provider",
                                                           "provider_restapi",
                                                           "torvane_cloud_provider",
                                                           "ansible_provisioner",
                                                           "kubernetes_provider"};

// Keys that match neither this list nor "template_name" are skipped without a look at their value.
bool IsProviderKey(std::string_view key) {
  for (std::string_view k : kProviderKeys) {
    if (k == key) return true;
  }
  return false;
}

// It never returns, so callers can go on to use the value after the call without a branch of their
// own.
[[noreturn]] void WrongKind(const std::string& where, const base::Json& value,
                            std::string_view expected) {
  // A string as the second element gives "version: supported_template_types[1] is a string, not an
  // object".
  throw base::Raised(base::Sprintf("version: %s is %s, not %s", where,
                                   std::string(base::JsonKindName(value)), std::string(expected)));
}

// The reference points into `value`, so it holds only as long as that JSON is neither changed nor
// destroyed.
const std::string& Text(const std::string& where, const base::Json& value) {
  if (!value.is_string()) WrongKind(where, value, "a string");
  return value.get_ref<const std::string&>();
}

}  // namespace

void PrintVersionTable(const orbitra::VersionResponse& version, runtime::terminal::UI& ui) {
  const base::Json& types = version.SupportedTemplateTypes;
  // A reply without the member leaves null here, which is refused; an empty list passes and prints
  // nothing.
  if (!types.is_array()) WrongKind("supported_template_types", types, "a list");
  for (std::size_t i = 0; i < types.size(); ++i) {
    const base::Json& element = types[i];
    const std::string where = base::Sprintf("supported_template_types[%d]", i);
    if (!element.is_object()) WrongKind(where, element, "an object");
    // Both tables are made anew for each element, so no rows carry over from one template type to
    // the next.
    auto main = ui.Table({i18n::T("Template Type"), i18n::T("Version")});
    auto providers = ui.Table({i18n::T("Additional terraform Providers"), i18n::T("Version")});
    // The rows follow the entries in the order the service sent them.
    for (auto it = element.begin(); it != element.end(); ++it) {
      const std::string& key = it.key();
      if (key == "template_name") {
        AddValueRow(*main, {i18n::T("terraform"), Text(where + "." + key, it.value())});
      } else if (IsProviderKey(key)) {
        AddValueRow(*providers, {i18n::T(key), Text(where + "." + key, it.value())});
      }
    }
    // This blank row closes the providers table and is added even when no provider was found, so
    // that table then shows its head and an empty line.
    providers->Add({"", ""});
    // Printing waits until every entry has passed its check; a wrong kind found midway leaves
    // nothing of this element on the output.
    main->Print();
    providers->Print();
  }
}

}  // namespace utils
