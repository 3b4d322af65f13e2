/*
 * Builds the zeroed metric maps from the name lists, each once and then shared by reference, and
 * lists a map's names in order.
 */
#include "serverlibs/policy/mets_map.h"

#include <algorithm>
#include <span>
#include <string>

#include "base/memory/no_destructor.h"

namespace serverlibs::policy {
namespace {

MetsMap FromNames(std::span<const std::string_view> names) {
  MetsMap mets;
  for (std::string_view name : names) mets.emplace(MetName(std::string(name)), 0);
  return mets;
}

}  // namespace

std::vector<MetName> SortedMapKeys(const MetsMap& mets) {
  std::vector<MetName> keys;
  keys.reserve(mets.size());
  for (const auto& [name, count] : mets) keys.push_back(name);
  // The map already iterates in this order, so the sort leaves the keys as they are.
  std::stable_sort(keys.begin(), keys.end(), MetNameOrder());
  return keys;
}

const MetsMap& clientMetsMapTemplate() {
  // Shared and const: code that wants to count needs its own copy.
  static const base::NoDestructor<MetsMap> mets(FromNames(kClientMetNames));
  return *mets;
}

const MetsMap& pdpCacheMetsMapTemplate() {
  static const base::NoDestructor<MetsMap> mets(FromNames(kPdpCacheMetNames));
  return *mets;
}

}  // namespace serverlibs::policy
