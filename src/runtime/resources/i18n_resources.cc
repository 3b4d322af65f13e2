/*
 * Serves the runtime's message catalogues by passing the same embedded table to the shared lookup
 * functions, so listed names, contents and messages come from one source.
 */
#include "runtime/resources/i18n_resources.h"

#include "assets/RuntimeCatalogues.h"
#include "base/catalog/asset.h"

namespace runtime::resources {

base::Result<std::string> Asset(std::string_view name) {
  return base::Asset(assets::RuntimeCatalogues(), name);
}

base::Result<base::CatalogueMessages> AssetMessages(std::string_view name) {
  return base::AssetMessages(assets::RuntimeCatalogues(), name);
}

std::vector<std::string> AssetNames() { return base::AssetNames(assets::RuntimeCatalogues()); }

}  // namespace runtime::resources
