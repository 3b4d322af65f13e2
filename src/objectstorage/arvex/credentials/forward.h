#pragma once
// What a holder of credentials needs without reading them: the client configuration shares one
// `Credentials` object with every request made from it.

namespace objectstorage::credentials {

class Credentials;

}  // namespace objectstorage::credentials
