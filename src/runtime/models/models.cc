/*
 * Describes three plain structs as records that pair a text name with a pointer to each listed
 * member, so that generic code can handle their fields without knowing the type.
 */
#include "runtime/models/models.h"

#include "base/memory/no_destructor.h"

namespace runtime::models {

const base::Record<Account>& Account::Describe() {
  // Built on the first call, which the language makes thread-safe, and never destroyed, so the
  // returned reference stays valid even while other statics are torn down at exit. The two
  // Describe functions below rely on the same pattern.
  static const base::NoDestructor<base::Record<Account>> record(
      "Account", {
                     base::Always("GUID", &Account::GUID),
                     base::Always("Name", &Account::Name),
                     base::Always("Owner", &Account::Owner),
                 });
  return *record;
}

const base::Record<ResourceGroup>& ResourceGroup::Describe() {
  static const base::NoDestructor<base::Record<ResourceGroup>> record(
      "ResourceGroup", {
                           base::Always("GUID", &ResourceGroup::GUID),
                           base::Always("Name", &ResourceGroup::Name),
                           base::Always("State", &ResourceGroup::State),
                           base::Always("Default", &ResourceGroup::Default),
                           base::Always("QuotaID", &ResourceGroup::QuotaID),
                       });
  return *record;
}

const base::Record<PluginRepo>& PluginRepo::Describe() {
  static const base::NoDestructor<base::Record<PluginRepo>> record(
      "PluginRepo", {
                        base::Always("Name", &PluginRepo::Name),
                        base::Always("URL", &PluginRepo::URL),
                    });
  return *record;
}

}  // namespace runtime::models
