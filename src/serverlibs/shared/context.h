#pragma once
// Request contexts that carry values under typed keys. A key is its type and its text: a value
// stored under contextKey("logger") is not found under the plain text "logger", nor the other
// way round.
#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "base/records/record.h"

namespace serverlibs::shared {

class Context;
using ContextPtr = std::shared_ptr<const Context>;

class Context {
 public:
  // The empty context every other one derives from.
  static ContextPtr Background();

  // A context that has `value` under `key` and everything of `parent` besides.
  template <class K>
  static ContextPtr WithValue(ContextPtr parent, const K& key, std::any value) {
    return ContextPtr(new Context(std::move(parent), KeyType<K>(), KeyText(key), std::move(value)));
  }

  // The value under `key` here or in an ancestor, the nearest winning; null when none.
  template <class K>
  const std::any* Value(const K& key) const {
    return Find(KeyType<K>(), KeyText(key));
  }

 private:
  template <class K>
  static std::type_index KeyType() {
    if constexpr (std::is_convertible_v<K, std::string_view> &&
                  !std::is_base_of_v<base::TextTypeTag, K>) {
      return typeid(std::string);
    } else {
      return typeid(K);
    }
  }
  template <class K>
  static std::string KeyText(const K& key) {
    if constexpr (std::is_base_of_v<base::TextTypeTag, K>) {
      return key.value;
    } else {
      return std::string(key);
    }
  }

  Context() : keyType_(typeid(void)) {}
  Context(ContextPtr parent, std::type_index keyType, std::string keyText, std::any value)
      : parent_(std::move(parent)),
        keyType_(keyType),
        keyText_(std::move(keyText)),
        value_(std::move(value)),
        hasValue_(true) {}

  const std::any* Find(std::type_index keyType, const std::string& keyText) const;

  ContextPtr parent_;
  std::type_index keyType_;
  std::string keyText_;
  std::any value_;
  bool hasValue_ = false;
};

}  // namespace serverlibs::shared
