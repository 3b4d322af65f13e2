#include "objectstorage/service/s3/customizations.h"

#include "objectstorage/service/s3/endpoint.h"

namespace objectstorage::s3 {

void defaultInitClientFn(client::Client& c) { c.Handlers.Build.PushFront(endpointHandler); }

void defaultInitRequestFn(request::Request&) {}

constinit const InitClientFunc initClient = defaultInitClientFn;
constinit const InitRequestFunc initRequest = defaultInitRequestFn;

}  // namespace objectstorage::s3
