/*
 * Holds the shared S3 patterns and the customer-key error as function-local statics, and answers
 * whether an operation is outside a blocked list. NoDestructor keeps the returned references valid
 * during program exit.
 */
#include "objectstorage/service/s3/values.h"

#include <re2/re2.h>

#include "base/memory/no_destructor.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::s3 {

const re2::RE2& reBucketLocation() {
  static const base::NoDestructor<re2::RE2> re(R"(>([^<>]+)<\/Location)");
  return *re;
}

const re2::RE2& reDomain() {
  // One character, 1 to 61 more and a last one allow lengths of 3 to 63.
  static const base::NoDestructor<re2::RE2> re(R"(^[a-z0-9][a-z0-9\.\-]{1,61}[a-z0-9]$)");
  return *re;
}

const re2::RE2& reIPAddress() {
  static const base::NoDestructor<re2::RE2> re(R"(^(\d+\.){3}\d+$)");
  return *re;
}

const arvexerr::Err& errSSERequiresSSL() {
  static const base::NoDestructor<arvexerr::Err> err(
      arvexerr::New("ConfigError", "cannot send SSE keys over HTTP.", nullptr));
  return *err;
}

template <std::size_t N>
bool operationBlacklist<N>::Continue(const request::Request& r) const {
  // A request without an operation gets an empty name.
  const std::string& name = r.Operation ? r.Operation->Name : std::string();
  for (std::string_view blocked : names) {
    if (name == blocked) return false;
  }
  return true;
}

// Another list size needs its own instantiation here to link.
template struct operationBlacklist<3>;

}  // namespace objectstorage::s3
