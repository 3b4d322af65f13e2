/*
 * Holds the parts of an operation's execution that do not depend on its record or result type, so
 * the Execute template need not repeat them. Execute first gathers a Planned from the options
 * record, BuildRequest turns it into an HTTP request, and Send performs that request.
 * MustBeSupplied words the error for a form stream that is not set.
 */
#include "orbitraserviceapiv1/operation.h"

#include <cctype>

#include "orbitraserviceapiv1/common/headers.h"

namespace orbitraserviceapiv1::detail {

namespace {
// The file name of every uploaded form part, whatever the stream was read from.
constexpr char kFormFileName[] = "filename";
}  // namespace

base::Error MustBeSupplied(std::string_view field) {
  std::string name(field);
  // std::tolower is undefined for negative char values, hence the cast to unsigned char first.
  if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
  return base::Error::New(name + " must be supplied");
}

base::Result<core::HTTPRequest> BuildRequest(const core::BaseService& service,
                                             const Operation& operation, const Planned& planned,
                                             const HeaderMap* extra) {
  core::RequestBuilder builder(planned.method);
  const std::vector<std::string> segments(operation.segments.begin(), operation.segments.end());
  if (base::Error e = builder.ConstructHTTPURL(service.GetServiceURL(), segments, &planned.path)) {
    return e;
  }
  // The caller's headers go in first, so a User-Agent among them is replaced by the client's own
  // below.
  if (extra != nullptr) {
    for (const auto& [name, value] : *extra) builder.AddHeader(name, value);
  }
  builder.AddHeader("User-Agent", std::string(common::userAgent));
  if (operation.accept_json) builder.AddHeader("Accept", "application/json");
  if (planned.body) builder.AddHeader("Content-Type", "application/json");
  for (const auto& [name, value] : planned.header) builder.AddHeader(name, value);
  for (const auto& [name, value] : planned.query) builder.AddQuery(name, value);
  if (planned.body) builder.SetBodyContentString(*planned.body);
  if (planned.form) {
    builder.AddFormData(planned.form->field, kFormFileName, planned.form->content_type,
                        planned.form->contents);
  }
  return builder.Build();
}

// Without a result kind of model or text the destination stays at its default. The raw map lives
// only for this call; Execute takes the properties of a model from the response's Result.
base::Error Send(const core::BaseService& service, const Operation& operation,
                 core::HTTPRequest request, std::shared_ptr<core::DetailedResponse>& response,
                 std::optional<std::string>& text) {
  core::RawMap raw;
  core::Destination destination;
  if (operation.result == ResultKind::kModel) destination = core::Destination::Raw(&raw);
  if (operation.result == ResultKind::kText) destination = core::Destination::OptionalText(&text);
  auto sent = service.Request(std::move(request), destination);
  // Stored before the error is returned, so a failed request can still hand its response to the
  // caller.
  response = *sent;
  return sent.error();
}

}  // namespace orbitraserviceapiv1::detail
