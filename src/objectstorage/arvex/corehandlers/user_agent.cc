/*
 * Supplies the User-Agent text and handler that name this library, and the expression for status
 * codes. Compiler, operating system and architecture are chosen by the preprocessor at build time,
 * not looked up at run time. Each object is created on the first call and handed out by reference
 * afterwards.
 */
#include "objectstorage/arvex/corehandlers/user_agent.h"

#include <re2/re2.h>

#include "base/memory/no_destructor.h"

namespace objectstorage::corehandlers {

namespace {

// Two levels are needed because # does not expand its argument; passing through the outer macro
// first turns version macros worth 1, 2 and 3 into "1.2.3".
#define OBJECTSTORAGE_TEXT(x) #x
#define OBJECTSTORAGE_VERSION_TEXT(a, b, c) \
  OBJECTSTORAGE_TEXT(a) "." OBJECTSTORAGE_TEXT(b) "." OBJECTSTORAGE_TEXT(c)

#if defined(__clang__)
// Clang is tested first because it defines __GNUC__ too.
constexpr const char* kCompiler =
    "clang-" OBJECTSTORAGE_VERSION_TEXT(__clang_major__, __clang_minor__, __clang_patchlevel__);
#elif defined(__GNUC__)
constexpr const char* kCompiler =
    "gcc-" OBJECTSTORAGE_VERSION_TEXT(__GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#else
constexpr const char* kCompiler = "unknown";
#endif

#if defined(__linux__)
constexpr const char* kOS = "linux";
#else
constexpr const char* kOS = "unknown";
#endif

#if defined(__x86_64__)
constexpr const char* kArch = "amd64";
#elif defined(__aarch64__)
constexpr const char* kArch = "arm64";
#else
constexpr const char* kArch = "unknown";
#endif

}  // namespace

const std::string& SDKVersionUserAgent() {
  static const base::NoDestructor<std::string> token(std::string(kSDKName) + "/" + kSDKVersion +
                                                     " (" + kCompiler + "; " + kOS + "; " + kArch +
                                                     ")");
  return *token;
}

const request::NamedHandler& SDKVersionUserAgentHandler() {
  static const base::NoDestructor<request::NamedHandler> h(
      "core.SDKVersionUserAgentHandler",
      request::MakeAddToUserAgentHandler(kSDKName, kSDKVersion, {kCompiler, kOS, kArch}));
  return *h;
}

// The match is anchored only at the start: "404 Not Found" gives 404, "4xx" gives nothing.
const re2::RE2& reStatusCode() {
  static const base::NoDestructor<re2::RE2> re(R"(^(\d{3}))");
  return *re;
}

}  // namespace objectstorage::corehandlers
