#pragma once
// Deep copies of operation records.
//
// Texts, numbers and booleans are copied; lists, maps and byte blocks get new storage of the same
// length (and, for lists, capacity); every reference gets a new target, a time the whole time
// with its zone; a null reference, list or map stays null and an empty one stays present and
// empty. Body streams are shared: the copy refers to the same stream. Private fields keep their
// zero value. Values are trees: two references to one value become two copies.
#include <concepts>
#include <memory>

#include "objectstorage/arvex/arvexutil/type.h"

namespace objectstorage::arvexutil {

// Copies `src` into `dst`, a value of the same type, fresh from its zero state.
void rcopy(Place dst, Place src);

// A new record of the same type as `src`, a deep copy of it.
std::shared_ptr<Described> CopyOf(const Described& src);

// A copy of the target of `src` (which is not null), held by a new reference of the same type;
// for a record reached through a base class, of its own type.
template <class T>
std::shared_ptr<T> CopyOf(const std::shared_ptr<T>& src) {
  if constexpr (std::derived_from<T, Described>) {
    return std::dynamic_pointer_cast<T>(CopyOf(static_cast<const Described&>(*src)));
  } else {
    auto copy = std::make_shared<T>();
    rcopy(PlaceOf(*copy), PlaceOf(const_cast<T&>(*src)));
    return copy;
  }
}

}  // namespace objectstorage::arvexutil
