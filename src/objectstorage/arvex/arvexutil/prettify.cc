/*
 * Writes a described value as text by walking its type. Prettify starts prettify at indent 0 with
 * an empty buffer; prettify then calls itself for fields, elements and map values, appending to
 * that one buffer with the indent two deeper. Printable filters the fields first, which keeps a
 * record's null references, lists and maps out of the text.
 */
#include "objectstorage/arvex/arvexutil/prettify.h"

namespace objectstorage::arvexutil {

namespace {

bool Printable(const Field& field, void* record) {
  if (!field.is_public) return false;
  switch (field.type->kind()) {
    case Kind::kReference:
    case Kind::kList:
    case Kind::kMap:
      return !field.type->IsNull(field.place(record));
    default:
      return true;
  }
}

}  // namespace

void prettify(Place v, int indent, std::string& buf) {
  // A null at any depth leaves v empty, which ends the loop and leads to the "<invalid value>"
  // text.
  while (v && v.type->kind() == Kind::kReference) {
    v = v.type->IsNull(v.ptr) ? Place{} : Place{v.type->Elem(), v.type->Target(v.ptr)};
  }
  if (!v) {
    buf += "<invalid value>";
    return;
  }
  const std::string inner(static_cast<size_t>(indent) + 2, ' ');
  const std::string outer(static_cast<size_t>(indent), ' ');
  const Type& type = *v.type;
  switch (type.kind()) {
    case Kind::kRecord: {
      buf += "{\n";
      bool first = true;
      for (const Field& field : type.Fields()) {
        if (!Printable(field, v.ptr)) continue;
        if (!first) buf += ",\n";
        first = false;
        buf += inner;
        buf += field.name;
        buf += ": ";
        prettify(Place{field.type, field.place(v.ptr)}, indent + 2, buf);
      }
      // A record with nothing printable comes out as two braces with an empty line between them.
      buf += "\n" + outer + "}";
      return;
    }
    case Kind::kList: {
      const std::size_t len = type.Len(v.ptr);
      if (type.IsBytes()) {
        buf += base::Sprintf("<binary> len %d", len);
        return;
      }
      const bool lines = len > 3;
      buf += lines ? "[\n" : "[";
      for (std::size_t i = 0; i < len; ++i) {
        if (i > 0) buf += lines ? ",\n" : ",";
        if (lines) buf += inner;
        // The deeper indent applies to one-line lists too: in a list at indent 2, a record's
        // closing brace follows four blanks.
        prettify(Place{type.Elem(), type.Index(v.ptr, i)}, indent + 2, buf);
      }
      buf += lines ? "\n" + outer + "]" : "]";
      return;
    }
    case Kind::kMap: {
      buf += "{\n";
      bool first = true;
      for (const std::string& key : type.Keys(v.ptr)) {
        if (!first) buf += ",\n";
        first = false;
        buf += inner + key + ": ";
        prettify(Place{type.Elem(), type.Lookup(v.ptr, key)}, indent + 2, buf);
      }
      buf += "\n" + outer + "}";
      return;
    }
    default:
      buf += type.Format(v.ptr);
      return;
  }
}

std::string Prettify(Place v) {
  std::string buf;
  prettify(v, 0, buf);
  return buf;
}

}  // namespace objectstorage::arvexutil
