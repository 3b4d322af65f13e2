/*
 * Copies values by walking their type descriptions: `CopyOf` makes an empty record of the source's
 * own type, and `rcopy` fills it, calling itself for targets, fields and elements. Source and
 * destination are walked in step, so each level must create its destination storage before going
 * deeper.
 */
#include "objectstorage/arvex/arvexutil/copy.h"

namespace objectstorage::arvexutil {

void rcopy(Place dst, Place src) {
  const Type& type = *src.type;
  switch (type.kind()) {
    case Kind::kReference: {
      if (type.IsNull(src.ptr)) {
        type.SetNull(dst.ptr);
        return;
      }
      // The new target must exist before `Target` is asked for its address.
      type.SetNew(dst.ptr);
      const Type& target = *type.Elem();
      void* from = type.Target(src.ptr);
      void* to = type.Target(dst.ptr);
      // A time is assigned whole, since a field-by-field copy would skip whatever it keeps
      // private.
      if (target.kind() == Kind::kTime) {
        target.Assign(to, from);
      } else {
        rcopy(Place{&target, to}, Place{&target, from});
      }
      return;
    }
    case Kind::kRecord:
      for (const Field& field : type.Fields()) {
        if (!field.is_public) continue;
        rcopy(Place{field.type, field.place(dst.ptr)}, Place{field.type, field.place(src.ptr)});
      }
      return;
    case Kind::kList: {
      if (type.IsNull(src.ptr)) {
        type.Zero(dst.ptr);
        return;
      }
      const std::size_t len = type.Len(src.ptr);
      // The elements are made up front because the loop writes into them by index.
      type.MakeList(dst.ptr, len, type.Cap(src.ptr));
      const Type* elem = type.Elem();
      for (std::size_t i = 0; i < len; ++i) {
        rcopy(Place{elem, type.Index(dst.ptr, i)}, Place{elem, type.Index(src.ptr, i)});
      }
      return;
    }
    case Kind::kMap: {
      if (type.IsNull(src.ptr)) {
        type.Zero(dst.ptr);
        return;
      }
      type.MakeMap(dst.ptr);
      const Type* elem = type.Elem();
      for (const std::string& key : type.Keys(src.ptr)) {
        // The key gets its slot first, so a key whose value is null is kept.
        void* to = type.Insert(dst.ptr, key);
        rcopy(Place{elem, to}, Place{elem, type.Lookup(src.ptr, key)});
      }
      return;
    }
    default:
      // Times, texts, numbers, booleans and interface values (body streams: shared) as one piece.
      type.Assign(dst.ptr, src.ptr);
      return;
  }
}

std::shared_ptr<Described> CopyOf(const Described& src) {
  const Type& type = src.DescribedType();
  std::shared_ptr<Described> copy = type.NewDescribed();
  // The cast only serves `Place`, which has no const form; `rcopy` writes through `dst` alone.
  rcopy(PlaceOf(*copy), PlaceOf(const_cast<Described&>(src)));
  return copy;
}

}  // namespace objectstorage::arvexutil
