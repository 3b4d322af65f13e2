#pragma once
// A small map fixed when the program is built: constant data, looked up by a linear search, with
// nothing to build at start-up.
#include <array>
#include <cstddef>
#include <utility>

namespace serverlibs {

template <class K, class V, std::size_t N>
struct ConstantMap {
  std::array<std::pair<K, V>, N> entries;

  static constexpr std::size_t size() { return N; }
  // The value under `key`, or null.
  template <class Key>
  constexpr const V* Find(const Key& key) const {
    for (const auto& entry : entries) {
      if (entry.first == key) return &entry.second;
    }
    return nullptr;
  }
  // The value under `key`, or the value type's zero value.
  template <class Key>
  constexpr V Get(const Key& key) const {
    const V* value = Find(key);
    return value != nullptr ? *value : V{};
  }
  template <class Key>
  constexpr bool Contains(const Key& key) const {
    return Find(key) != nullptr;
  }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};

template <class K, class V, class... Rest>
ConstantMap(std::pair<K, V>, Rest...) -> ConstantMap<K, V, 1 + sizeof...(Rest)>;

}  // namespace serverlibs
