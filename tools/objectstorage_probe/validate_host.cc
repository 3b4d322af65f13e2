// validate-host OP HOST: "ok" when the host is a well-formed endpoint host for the operation, else
// the text of the collected errors.
#include "objectstorage/private/protocol/host.h"
#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

int RunValidateHost(const Args& args) {
  objectstorage::arvexerr::Err err =
      objectstorage::protocol::ValidateEndpointHost(args.positional[0], args.positional[1]);
  if (!err) return Print("ok");
  // The collection's text ends with a line feed of its own.
  std::string text = err->Error();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return Fail(text);
}

}  // namespace probe
