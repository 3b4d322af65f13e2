#pragma once
// A service client: its configuration, its description, its template handler lists and its retry
// policy. Each operation call becomes a request with its own copies of all four. At debug level
// the client dumps every signed request and every response to the configured logger.
#include <chrono>
#include <memory>

#include "objectstorage/arvex/client/metadata/client_info.h"
#include "objectstorage/arvex/config.h"
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/arvex/request/request.h"

namespace objectstorage::client {

// Bounds for a default retry policy.
inline constexpr int DefaultRetryerMaxNumRetries = 3;
inline constexpr std::chrono::milliseconds DefaultRetryerMinRetryDelay{30};
inline constexpr std::chrono::milliseconds DefaultRetryerMinThrottleDelay{500};
inline constexpr std::chrono::seconds DefaultRetryerMaxRetryDelay{300};
inline constexpr std::chrono::seconds DefaultRetryerMaxThrottleDelay{300};

class Client {
 public:
  std::shared_ptr<const request::Retryer> Retryer;
  metadata::ClientInfo ClientInfo;
  arvex::Config Config;
  request::Handlers Handlers;

  // A request with copies of the configuration, the description and the lists.
  std::shared_ptr<request::Request> NewRequest(std::shared_ptr<request::Operation> operation,
                                               std::shared_ptr<request::Params> params,
                                               request::Output data) const;

  // From LogDebug on, the request dump first and the response dump last in Send; each call adds
  // both again. Below it, nothing.
  void AddDebugHandlers();
};

// "arvexsdk.client.LogRequest" and "arvexsdk.client.LogResponse".
const request::NamedHandler& LogHTTPRequestHandler();
const request::NamedHandler& LogHTTPResponseHandler();

// The name of the handler that logs a response once it is being decoded.
inline constexpr std::string_view kLogResponseBodyHandlerName =
    "arvexdk.client.LogResponse.ResponseBody";

void logRequest(request::Request& r);
void logResponse(request::Request& r);

}  // namespace objectstorage::client
