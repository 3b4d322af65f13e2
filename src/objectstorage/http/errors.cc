/*
 * Builds the messages of the HTTP failures from operation and wrapped error, with <nil> standing
 * for a missing one.
 */
#include "objectstorage/http/errors.h"

#include "base/format/format.h"

namespace objectstorage::http {

std::string UrlError::Error() const {
  return base::Sprintf("%s %q: %s", Op, URL, Err ? Err->Error() : std::string("<nil>"));
}

std::string NetOpError::Error() const {
  return Op + ": " + (Err ? Err->Error() : std::string("<nil>"));
}

}  // namespace objectstorage::http
