// The host check of operation endpoints and the host prefix in front of them. The input is a
// host; after its first line feed, if any, come a prefix template and, on the lines after it, the
// values of the labels "accesspoint" and "accountID". A label is valid exactly when it has 1 to 63
// ASCII letters, digits or "-"; a host passes exactly when every label but an empty last one is
// valid and it has at most 255 bytes, and else every fault is listed, the bad labels in order and
// the length last. The prefix goes in front of the URL's host and of the request's own host, its
// labels filled in name order, or nowhere when host prefixes are off.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "objectstorage/arvex/request/request.h"
#include "objectstorage/arvex/request/validation.h"
#include "objectstorage/private/protocol/host.h"

namespace {

namespace protocol = objectstorage::protocol;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool ValidLabel(const std::string& label) {
  if (label.empty() || label.size() > 63) return false;
  for (char c : label) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) {
      return false;
    }
  }
  return true;
}

void CheckHost(const std::string& host) {
  const std::vector<std::string> labels = Split(host, '.');
  std::vector<std::string> bad;
  for (size_t i = 0; i < labels.size(); ++i) {
    const bool last = i + 1 == labels.size();
    fuzz::Check(protocol::ValidHostLabel(labels[i]) == ValidLabel(labels[i]),
                "a label is 1 to 63 ASCII letters, digits or \"-\"");
    if (!(last && labels[i].empty()) && !ValidLabel(labels[i])) bad.push_back(labels[i]);
  }
  const bool too_long = host.size() > 255;
  objectstorage::arvexerr::Err err = protocol::ValidateEndpointHost("Op", host);
  fuzz::Check((err == nullptr) == (bad.empty() && !too_long),
              "a host passes exactly when its labels are valid and it is short enough");
  if (!err) return;
  auto faults = objectstorage::arvexerr::As<objectstorage::request::ErrInvalidParams>(err);
  fuzz::Check(faults != nullptr && faults->Context == "Op",
              "a host that fails gives the operation's parameter errors");
  fuzz::Check(faults->Len() == bad.size() + (too_long ? 1 : 0), "every fault of a host is listed");
  for (size_t i = 0; i < bad.size(); ++i) {
    const std::string message = faults->Errs()[i]->Message();
    fuzz::Check(faults->Errs()[i]->Code() == "ParamFormatInvalidError" &&
                    message.rfind("format [a-zA-Z0-9-]{1,63}, " + bad[i] + ", ", 0) == 0,
                "the bad labels are listed in order");
  }
  if (too_long) {
    fuzz::Check(faults->Errs().back()->Code() == "ParamMaxLenError",
                "a host that is too long has its length fault last");
  }
  (void)err->Error();
}

// Every "{name}" of the template replaced by the value, one label after the other in name order.
std::string Filled(std::string prefix, const std::map<std::string, std::string>& labels) {
  for (const auto& [name, value] : labels) {
    const std::string place = "{" + name + "}";
    for (size_t at = prefix.find(place); at != std::string::npos;
         at = prefix.find(place, at + value.size())) {
      prefix.replace(at, place.size(), value);
    }
  }
  return prefix;
}

void CheckPrefix(const std::string& prefix, const std::map<std::string, std::string>& labels,
                 bool disabled, bool own_host) {
  objectstorage::request::Request r;
  r.Config.WithDisableEndpointHostPrefix(disabled);
  r.HTTPRequest = std::make_shared<objectstorage::http::HttpRequest>();
  r.HTTPRequest->URL = std::make_shared<objectstorage::http::Url>();
  r.HTTPRequest->URL->Host = "svc.example";
  if (own_host) r.HTTPRequest->Host = "own.example";
  protocol::HostPrefixBuilder{prefix, [&] { return labels; }}.Build(r);
  const std::string filled = disabled ? "" : Filled(prefix, labels);
  fuzz::Check(r.HTTPRequest->URL->Host == filled + "svc.example",
              "the filled prefix goes in front of the URL's host");
  fuzz::Check(r.HTTPRequest->Host == (own_host ? filled + "own.example" : ""),
              "the filled prefix goes in front of the request's own host when it has one");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(fuzz::Bytes(data, size));
  const std::vector<std::string> lines = Split(input, '\n');
  CheckHost(lines[0]);
  if (lines.size() < 2) return 0;
  std::map<std::string, std::string> labels;
  if (lines.size() > 2) labels["accesspoint"] = lines[2];
  if (lines.size() > 3) labels["accountID"] = lines[3];
  CheckPrefix(lines[1], labels, false, false);
  CheckPrefix(lines[1], labels, false, true);
  CheckPrefix(lines[1], labels, true, true);
  // The prefixed host as an access point's endpoint has it.
  CheckHost(Filled(lines[1], labels) + lines[0]);
  return 0;
}
