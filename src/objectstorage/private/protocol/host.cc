/*
 * Checks hosts label by label and puts a filled prefix in front of a request's hosts. Both
 * validators use the same label check and fault builder, so their messages agree, and they return
 * null when no fault was collected. The prefix builder validates nothing itself and edits the
 * request in place, so a second Build would add the prefix again.
 */
#include "objectstorage/private/protocol/host.h"

#include "objectstorage/arvex/request/validation.h"

namespace objectstorage::protocol {

namespace {

constexpr std::int64_t kMaxHostLength = 255;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes behind the inserted text, so a value containing its own placeholder is not
  // expanded again and the loop ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::shared_ptr<request::ErrInvalidParam> LabelFault(const std::string& label) {
  return request::NewErrParamFormat("endpoint host label", std::string(kLabelFormat), label);
}

}  // namespace

bool ValidHostLabel(std::string_view label) {
  if (label.empty() || label.size() > 63) return false;
  for (char c : label) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

arvexerr::Err ValidateEndpointHost(const std::string& opName, const std::string& host) {
  auto errs = std::make_shared<request::ErrInvalidParams>();
  errs->Context = opName;
  size_t start = 0;
  while (true) {
    // "a..b" is cut at start 0, 2 and 3 into "a", "" and "b"; the empty one is reported because it
    // is not last.
    size_t dot = host.find('.', start);
    bool last = dot == std::string::npos;
    std::string label = host.substr(start, last ? std::string::npos : dot - start);
    // A host may end in ".": its empty last label is no fault.
    if (!(last && label.empty()) && !ValidHostLabel(label)) errs->Add(LabelFault(label));
    if (last) break;
    start = dot + 1;
  }
  if (static_cast<std::int64_t>(host.size()) > kMaxHostLength) {
    errs->Add(request::NewErrParamMaxLen("endpoint host", kMaxHostLength, host));
  }
  if (errs->Len() == 0) return nullptr;
  return errs;
}

arvexerr::Err ValidateEndpointHostLabels(const std::string& opName,
                                         std::span<const std::string> labels) {
  auto errs = std::make_shared<request::ErrInvalidParams>();
  errs->Context = opName;
  for (const std::string& label : labels) {
    if (!ValidHostLabel(label)) errs->Add(LabelFault(label));
  }
  if (errs->Len() == 0) return nullptr;
  return errs;
}

void HostPrefixBuilder::Build(request::Request& r) const {
  if (arvex::BoolValue(r.Config.DisableEndpointHostPrefix)) return;
  std::string prefix = Prefix;
  if (LabelsFn) {
    // Each pass works on the result of the one before, so a value holding the placeholder of a
    // later name gets that filled too.
    for (const auto& [name, value] : LabelsFn()) ReplaceAll(prefix, "{" + name + "}", value);
  }
  r.HTTPRequest->URL->Host = prefix + r.HTTPRequest->URL->Host;
  if (!r.HTTPRequest->Host.empty()) r.HTTPRequest->Host = prefix + r.HTTPRequest->Host;
}

}  // namespace objectstorage::protocol
