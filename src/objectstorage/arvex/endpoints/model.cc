/*
 * Carries the endpoint model to and from JSON. Each record type has one static list that pairs
 * keys with fields. Unset-able booleans and region patterns need more than that: their JsonCodec
 * turns the parsed value back into JSON text, hands it to UnmarshalJSON and passes a failure on to
 * the decoder. When writing, both have a "none" state that comes out as null, which their own
 * readers refuse, so the records leave such a field out instead.
 */
#include "objectstorage/arvex/endpoints/model.h"

#include <re2/re2.h>

#include "base/format/format.h"
#include "base/json/json.h"
#include "base/json/json_writer.h"
#include "base/memory/no_destructor.h"

namespace objectstorage::endpoints {

// The stored states are shifted by one from the usual numbers because 0 is kept for unset: the
// JSON number 1 arrives as the text "1" and stores 2, and the number 0 stores 1. The value is
// assigned only on a match, which is what keeps it intact on failure.
arvexerr::Err boxedBool::UnmarshalJSON(std::string_view raw) {
  static constexpr std::string_view kTrue[] = {"1", "t", "T", "true", "True", "TRUE"};
  static constexpr std::string_view kFalse[] = {"0", "f", "F", "false", "False", "FALSE"};
  for (std::string_view t : kTrue) {
    if (raw == t) {
      value = boxedTrue.value;
      return nullptr;
    }
  }
  for (std::string_view f : kFalse) {
    if (raw == f) {
      value = boxedFalse.value;
      return nullptr;
    }
  }
  // %q escapes the quotes that a JSON string still carries, so the string "true" is reported as
  // "\"true\"" and can be told from the bare literal.
  return arvexerr::NewPlain(base::Sprintf("cannot read %q as a boolean", raw));
}

// A pattern that does not compile gives no error here, only an object without an expression, so a
// caller that cares has to ask has_expression.
regionRegex regionRegex::Compile(std::string_view pattern) {
  regionRegex out;
  // RE2 reports a bad pattern through ok() and does not throw; Quiet keeps it from also logging
  // the error.
  auto compiled = std::make_shared<const re2::RE2>(pattern, re2::RE2::Quiet);
  if (compiled->ok()) out.expression_ = std::move(compiled);
  return out;
}

// An empty result does not prove that there is no expression, since the empty pattern compiles
// too; has_expression tells the two apart.
std::string regionRegex::pattern() const {
  return expression_ ? expression_->pattern() : std::string();
}

// The match is unanchored, so a pattern meant for whole region names must bring its own ^ and $.
// Without them "us-east-1" would also match inside "xus-east-1y".
bool regionRegex::MatchString(std::string_view text) const {
  return expression_ && re2::RE2::PartialMatch(text, *expression_);
}

arvexerr::Err regionRegex::UnmarshalJSON(std::string_view raw) {
  // The raw text is a JSON value, so a double-quoted literal is a JSON string.
  base::Result<base::Json> unquoted = base::ParseJson(raw);
  // The parse result is tested before its type is looked at, as a failed parse holds no value.
  if (!unquoted.ok() || !unquoted->is_string()) {
    return arvexerr::NewPlain(base::Sprintf("unable to strip quotes from regex, %v",
                                            base::Sprintf("not a quoted text: %s", raw)));
  }
  // Compiled from the unescaped string: the JSON text "^r-\\d$" becomes the pattern ^r-\d$.
  auto compiled =
      std::make_shared<const re2::RE2>(unquoted->get_ref<const std::string&>(), re2::RE2::Quiet);
  if (!compiled->ok()) {
    // The previous expression is dropped as well, so a record whose new pattern is bad matches
    // nothing instead of going on with the old one.
    expression_ = nullptr;
    return arvexerr::NewPlain(
        base::Sprintf("unable to unmarshal region regex, %v", compiled->error()));
  }
  expression_ = std::move(compiled);
  return nullptr;
}

// The list is made on the first call, which the language makes thread-safe for a static local, and
// is never destroyed.
const base::Record<credentialScope>& credentialScope::Describe() {
  static const base::NoDestructor<base::Record<credentialScope>> record(
      "credentialScope", {
                             base::Always("region", &credentialScope::Region),
                             base::Always("service", &credentialScope::Service),
                         });
  return *record;
}

const base::Record<endpoint>& endpoint::Describe() {
  static const base::NoDestructor<base::Record<endpoint>> record(
      "endpoint", {
                      base::Always("hostname", &endpoint::Hostname),
                      base::Always("protocols", &endpoint::Protocols),
                      base::Always("credentialScope", &endpoint::CredentialScope),
                      base::Always("signatureVersions", &endpoint::SignatureVersions),
                      base::Always("sslCommonName", &endpoint::SSLCommonName),
                  });
  return *record;
}

const base::Record<region>& region::Describe() {
  static const base::NoDestructor<base::Record<region>> record(
      "region", {
                    base::Always("description", &region::Description),
                });
  return *record;
}

// isRegionalized is left out while unset, because a written null would fail to read back.
const base::Record<service>& service::Describe() {
  static const base::NoDestructor<base::Record<service>> record(
      "service", {
                     base::Always("partitionEndpoint", &service::PartitionEndpoint),
                     base::WhenSet("isRegionalized", &service::IsRegionalized),
                     base::Always("defaults", &service::Defaults),
                     base::Always("endpoints", &service::Endpoints),
                 });
  return *record;
}

const base::Record<partition>& partition::Describe() {
  static const base::NoDestructor<base::Record<partition>> record(
      "partition", {
                       base::Always("partition", &partition::ID),
                       base::Always("partitionName", &partition::Name),
                       base::Always("dnsSuffix", &partition::DNSSuffix),
                       // None is left out: a null does not read back as a pattern.
                       base::WhenSet("regionRegex", &partition::RegionRegex),
                       base::Always("defaults", &partition::Defaults),
                       base::Always("regions", &partition::Regions),
                       base::Always("services", &partition::Services),
                   });
  return *record;
}

}  // namespace objectstorage::endpoints

namespace base {
namespace {

// The JSON text of a value as the document gave it.
std::string RawText(const Json& in) {
  // Written out again from the parsed value, so a string keeps its quotes and escapes and
  // UnmarshalJSON can tell "1" from 1.
  JsonWriter out(JsonStyle::Compact());
  out.Value(in);
  return out.Take();
}

// A null error means success and leaves the decoder alone.
void Report(const objectstorage::arvexerr::Err& err, JsonDecoder& d) {
  if (err) d.Fail(Error::New(err->Error()));
}

}  // namespace

void JsonCodec<objectstorage::endpoints::boxedBool>::Write(
    JsonWriter& out, const objectstorage::endpoints::boxedBool& value) {
  // Unset must be tested first, since the comparison below would turn it into false.
  if (value.value == 0) {
    out.Null();
  } else {
    out.Bool(value == objectstorage::endpoints::boxedTrue);
  }
}

void JsonCodec<objectstorage::endpoints::boxedBool>::Read(
    const Json& in, objectstorage::endpoints::boxedBool& value, JsonDecoder& d) {
  Report(value.UnmarshalJSON(RawText(in)), d);
}

void JsonCodec<objectstorage::endpoints::regionRegex>::Write(
    JsonWriter& out, const objectstorage::endpoints::regionRegex& value) {
  if (value.has_expression()) {
    out.String(value.pattern());
  } else {
    out.Null();
  }
}

void JsonCodec<objectstorage::endpoints::regionRegex>::Read(
    const Json& in, objectstorage::endpoints::regionRegex& value, JsonDecoder& d) {
  Report(value.UnmarshalJSON(RawText(in)), d);
}

}  // namespace base
