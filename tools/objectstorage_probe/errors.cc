// error CODE MESSAGE [CAUSE]: the text of an error with that code, message and plain cause.
// unmarshal-error MESSAGE: the text of a decoding failure over the bytes of standard input.
#include "objectstorage/arvex/arvexerr/errors.h"

#include "tools/objectstorage_probe/subcommands.h"

namespace probe {

namespace arvexerr = objectstorage::arvexerr;

int RunError(const Args& args) {
  arvexerr::Err cause;
  if (args.positional.size() > 2) cause = arvexerr::NewPlain(args.positional[2]);
  return Print(arvexerr::New(args.positional[0], args.positional[1], cause)->Error());
}

int RunUnmarshalError(const Args& args) {
  return Print(
      arvexerr::NewUnmarshalError(nullptr, args.positional[0], ReadStandardInput())->Error());
}

}  // namespace probe
