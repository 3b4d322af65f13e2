#pragma once
// Host names of operations: the check that a host built for an operation is a well-formed DNS
// host, every fault reported at once, and the templated prefix put in front of a request's host.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::protocol {

// The format of a host label in the errors of ValidateEndpointHost.
inline constexpr char kLabelFormat[] = "[a-zA-Z0-9-]{1,63}";

// Nothing when every label (but an empty last one) is 1 to 63 ASCII letters, digits or "-" and
// the host has at most 255 bytes; else an ErrInvalidParams of the operation listing each bad
// label in order and then the length fault.
arvexerr::Err ValidateEndpointHost(const std::string& opName, const std::string& host);

// 1 to 63 bytes, each an ASCII letter, digit or "-".
bool ValidHostLabel(std::string_view label);

// Nothing when every text is one valid host label (ValidHostLabel); else an ErrInvalidParams of
// the operation listing each bad text in order, with the label fault of ValidateEndpointHost. For
// texts from outside that are put into a host whole, where a "." would add labels.
arvexerr::Err ValidateEndpointHostLabels(const std::string& opName,
                                         std::span<const std::string> labels);

struct HostPrefixBuilder {
  // "{name}" marks a place to fill with the label of that name.
  std::string Prefix;
  std::function<std::map<std::string, std::string>()> LabelsFn;

  // Puts the filled prefix in front of the request's URL host, and of its host field when that is
  // set, unless the configuration disables host prefixes. The labels are filled in name order.
  void Build(request::Request& r) const;
};

}  // namespace objectstorage::protocol
