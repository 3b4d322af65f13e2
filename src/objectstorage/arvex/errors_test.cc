/*
 * Checks that the predefined errors keep their exact texts, wrap no cause and are single shared
 * objects. A table pairs each getter with its text, and one loop makes the checks on every row.
 */
#include "objectstorage/arvex/errors.h"

#include <gtest/gtest.h>

#include "objectstorage/arvex/session/errors.h"

namespace objectstorage {
namespace {

TEST(FixedErrorsTest, AreOneValueEachWithTheirTexts) {
  struct Case {
    // A plain function pointer, so the getter runs anew at each use in the loop.
    const arvexerr::ErrorPtr& (*get)();
    std::string text;
  };
  const Case cases[] = {
      {arvex::ErrMissingRegion, "MissingRegion: could not find region configuration"},
      {arvex::ErrMissingEndpoint,
       "MissingEndpoint: 'Endpoint' configuration is required for this service"},
      {session::ErrSharedConfigSourceCollision,
       "SharedConfigErr: only source profile or credential source can be specified, not both"},
      {session::ErrSharedConfigECSContainerEnvVarEmpty,
       "SharedConfigErr: EcsContainer was specified as the credential_source, but "
       "'ARVEX_CONTAINER_CREDENTIALS_RELATIVE_URI' was not set"},
      {session::ErrSharedConfigInvalidCredSource,
       "SharedConfigErr: credential source values must be EcsContainer, Ec2InstanceMetadata, or "
       "Environment"},
  };
  for (const Case& c : cases) {
    // Code and message are compared together, so rewording either one fails here.
    EXPECT_EQ(c.get()->Error(), c.text);
    EXPECT_EQ(c.get().get(), c.get().get()) << c.text;  // the same object every time
    EXPECT_EQ(c.get()->OrigErr(), nullptr);
  }
}

}  // namespace
}  // namespace objectstorage
