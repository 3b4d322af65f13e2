#include "platform/curl_library.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include "base/memory/no_destructor.h"
#include "base/process/process_tuning.h"

namespace platform {
namespace {

struct Loaded {
  CurlLibrary library{};
  std::string error;
  bool ok = false;
};

template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (out == nullptr) error.assign("libcurl has no ").append(name);
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // The run-time name of the library the build was made against.
  // Lazy binding: of the functions of libcurl and the libraries it pulls in, only those a request
  // calls are ever looked up.
  void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    l.error = why != nullptr ? why : "cannot load libcurl";
    return l;
  }
  CurlLibrary& c = l.library;
  std::string& e = l.error;
  l.ok = Resolve(handle, "curl_global_init", c.global_init, e) &&
         Resolve(handle, "curl_easy_init", c.easy_init, e) &&
         Resolve(handle, "curl_easy_setopt", c.easy_setopt, e) &&
         Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, e) &&
         Resolve(handle, "curl_easy_strerror", c.easy_strerror, e) &&
         Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, e) &&
         Resolve(handle, "curl_easy_reset", c.easy_reset, e) &&
         Resolve(handle, "curl_easy_pause", c.easy_pause, e) &&
         Resolve(handle, "curl_slist_append", c.slist_append, e) &&
         Resolve(handle, "curl_slist_free_all", c.slist_free_all, e) &&
         Resolve(handle, "curl_url", c.url, e) && Resolve(handle, "curl_url_set", c.url_set, e) &&
         Resolve(handle, "curl_url_get", c.url_get, e) &&
         Resolve(handle, "curl_url_cleanup", c.url_cleanup, e) &&
         Resolve(handle, "curl_free", c.free, e) &&
         Resolve(handle, "curl_multi_init", c.multi_init, e) &&
         Resolve(handle, "curl_multi_cleanup", c.multi_cleanup, e) &&
         Resolve(handle, "curl_multi_add_handle", c.multi_add_handle, e) &&
         Resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) &&
         Resolve(handle, "curl_multi_perform", c.multi_perform, e) &&
         Resolve(handle, "curl_multi_poll", c.multi_poll, e) &&
         Resolve(handle, "curl_multi_info_read", c.multi_info_read, e);
  // The library stays loaded for the life of the process, and so does the state of the OpenSSL it
  // pulls in: in a tuned build (base/process/process_tuning.h) OpenSSL is told, before anything
  // starts it, not to destroy that state at exit. Its state stays reachable to the end, and the
  // exit of every command that sent a request saves the half million instructions of that
  // tear-down.
  if (l.ok) {
    using InitCrypto = decltype(&::OPENSSL_init_crypto);
    auto init = reinterpret_cast<InitCrypto>(dlsym(handle, "OPENSSL_init_crypto"));
    if (init != nullptr && base::ProcessTuned()) init(OPENSSL_INIT_NO_ATEXIT, nullptr);
    c.global_init(CURL_GLOBAL_DEFAULT);
  }
  return l;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string* error) {
  static const base::NoDestructor<Loaded> loaded(Load());
  if (!loaded->ok) {
    if (error != nullptr) *error = loaded->error;
    return nullptr;
  }
  return &loaded->library;
}

}  // namespace platform
