#pragma once
// Reads an XML error document into a record: the record names the element its root must be and
// the child elements whose text fills each of its members.
#include <string>
#include <string_view>
#include <vector>

#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::xmlutil {

struct XMLField {
  std::string_view element;  // a child element of the root, by its local name
  std::string* member;       // receives the element's own text (the text of nested elements not)
};

// What a record that the reader fills declares.
struct XMLRecord {
  std::string_view root;  // the local name the root element must have; empty accepts any
  std::vector<XMLField> fields;
};

// Reads one element from the stream into the record. A stream that ends before any element
// begins (empty, blanks, only a declaration or comments) is no failure and leaves the record as it
// was; whatever follows the root element is ignored. Any other failure is an "UnmarshalError:
// failed to unmarshal error message" with the decoding error as cause and every byte read from
// the stream.
arvexerr::Err UnmarshalXMLError(const XMLRecord& v, sdkio::Reader& stream);

}  // namespace objectstorage::xmlutil
