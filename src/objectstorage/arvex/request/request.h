#pragma once
// One call of a service operation, from creation to completion: what every handler receives.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objectstorage/arvex/arvexerr/errors.h"
#include "objectstorage/arvex/client/metadata/client_info.h"
#include "objectstorage/arvex/config.h"
#include "objectstorage/arvex/request/handlers.h"
#include "objectstorage/http/request.h"
#include "objectstorage/internal/sdkio/io.h"

namespace objectstorage::request {

class Request {
 public:
  arvex::Config Config;
  metadata::ClientInfo ClientInfo;
  request::Handlers Handlers;
  std::shared_ptr<http::HttpRequest> HTTPRequest;
  std::shared_ptr<http::HttpResponse> HTTPResponse;
  arvexerr::Err Error;
};

}  // namespace objectstorage::request
