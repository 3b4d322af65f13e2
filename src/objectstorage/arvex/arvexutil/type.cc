#include "objectstorage/arvex/arvexutil/type.h"

#include <cstdint>

namespace objectstorage::arvexutil {

Place PlaceOf(Described& record) {
  // The descriptor's own type is the most derived one, which starts at this address.
  return Place{&record.DescribedType(), dynamic_cast<void*>(&record)};
}

Value Value::Of(Place place) {
  Value v;
  if (!place) return v;
  v.type_ = place.type;
  v.data_ = place.type->Clone(place.ptr);
  return v;
}

std::string FormatStream(const sdkio::Stream* stream) {
  if (stream == nullptr) return "<nil>";
  if (dynamic_cast<const sdkio::Reader*>(stream) != nullptr) {
    auto address = reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(stream));
    return base::Sprintf("buffer(0x%x)", static_cast<std::uint64_t>(address));
  }
  return stream->TypeName();
}

}  // namespace objectstorage::arvexutil
