/*
 * Prints the key-management settings as a table with one row for each key, primary first. KeyRow
 * turns the optional values of a key into cells, and the encryption scheme, which belongs to the
 * settings, is repeated in each row.
 */
#include "utils/kms_printer.h"

#include "i18n/i18n.h"
#include "utils/table_printing.h"

namespace utils {
namespace {

// A template, so that it takes whatever key type has these three optional members.
template <class Crk>
std::vector<std::string> KeyRow(std::string type, const std::string& scheme, const Crk& crk) {
  return {std::move(type), scheme, crk.KmsName.value_or(""), crk.KmsPrivateEndpoint.value_or(""),
          crk.KeyCrn.value_or("")};
}

}  // namespace

void PrintKMSettingsTable(const orbitraserviceapiv1::KMSSettings& settings,
                          runtime::terminal::UI& ui) {
  auto table = ui.Table({i18n::T("Type"), i18n::T("Encryption Scheme"), i18n::T("KMS Name"),
                         i18n::T("KMS Private Endpoint"), i18n::T("Key CRN")});
  const std::string scheme = settings.EncryptionScheme.value_or("");
  AddValueRow(*table,
              KeyRow("primary", scheme,
                     settings.PrimaryCrk.value_or(orbitraserviceapiv1::KMSSettingsPrimaryCrk{})));
  if (settings.SecondaryCrk) {
    AddValueRow(*table, KeyRow("secondary", scheme, *settings.SecondaryCrk));
  }
  table->Add({""});
  table->Print();
}

}  // namespace utils
