#include "objectstorage/internal/crypto/crypto.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include "base/memory/no_destructor.h"
#include "base/strings/encoding.h"

namespace objectstorage::crypto {

namespace {

// The functions of libcrypto that the digests call.
struct CryptoLibrary {
  decltype(&::EVP_MD_CTX_new) md_ctx_new;
  decltype(&::EVP_MD_CTX_free) md_ctx_free;
  decltype(&::EVP_DigestInit_ex) digest_init;
  decltype(&::EVP_DigestUpdate) digest_update;
  decltype(&::EVP_DigestFinal_ex) digest_final;
  decltype(&::EVP_sha256) sha256;
  decltype(&::EVP_md5) md5;
  decltype(&::EVP_Q_mac) q_mac;
};

struct Loaded {
  CryptoLibrary library{};
  arvexerr::Err err;
};

template <class F>
bool Resolve(void* handle, const char* name, F& out, arvexerr::Err& err) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (out == nullptr) err = arvexerr::NewPlain(std::string("libcrypto has no ") + name);
  return out != nullptr;
}

Loaded Load() {
  Loaded l;
  // The run-time name of the library the build was made against.
  void* handle = dlopen("libcrypto.so.3", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    l.err = arvexerr::NewPlain(std::string("cannot load libcrypto: ") +
                               (why != nullptr ? why : "unknown reason"));
    return l;
  }
  CryptoLibrary& c = l.library;
  arvexerr::Err& e = l.err;
  // The library stays loaded for the life of the process.
  (void)(Resolve(handle, "EVP_MD_CTX_new", c.md_ctx_new, e) &&
         Resolve(handle, "EVP_MD_CTX_free", c.md_ctx_free, e) &&
         Resolve(handle, "EVP_DigestInit_ex", c.digest_init, e) &&
         Resolve(handle, "EVP_DigestUpdate", c.digest_update, e) &&
         Resolve(handle, "EVP_DigestFinal_ex", c.digest_final, e) &&
         Resolve(handle, "EVP_sha256", c.sha256, e) && Resolve(handle, "EVP_md5", c.md5, e) &&
         Resolve(handle, "EVP_Q_mac", c.q_mac, e));
  return l;
}

const Loaded& Library() {
  static const base::NoDestructor<Loaded> loaded(Load());
  return *loaded;
}

arvexerr::Err Failed(const char* what) {
  return arvexerr::NewPlain(std::string("libcrypto: ") + what + " failed");
}

}  // namespace

struct Hash::Context {
  const CryptoLibrary* lib = nullptr;
  EVP_MD_CTX* md = nullptr;
  arvexerr::Err err;
  bool done = false;
};

Hash::Hash(Algorithm algorithm) : ctx_(std::make_unique<Context>()) {
  const Loaded& loaded = Library();
  if (loaded.err) {
    ctx_->err = loaded.err;
    return;
  }
  ctx_->lib = &loaded.library;
  ctx_->md = ctx_->lib->md_ctx_new();
  if (ctx_->md == nullptr) {
    ctx_->err = Failed("EVP_MD_CTX_new");
    return;
  }
  const EVP_MD* type = algorithm == Algorithm::kMD5 ? ctx_->lib->md5() : ctx_->lib->sha256();
  if (ctx_->lib->digest_init(ctx_->md, type, nullptr) != 1) ctx_->err = Failed("EVP_DigestInit_ex");
}

Hash::~Hash() {
  if (ctx_->md != nullptr) ctx_->lib->md_ctx_free(ctx_->md);
}

void Hash::Write(std::string_view data) {
  if (ctx_->err || ctx_->done || data.empty()) return;
  if (ctx_->lib->digest_update(ctx_->md, data.data(), data.size()) != 1) {
    ctx_->err = Failed("EVP_DigestUpdate");
  }
}

Digest Hash::Sum() {
  if (ctx_->err) return {"", ctx_->err};
  if (ctx_->done) return {"", arvexerr::NewPlain("digest already taken")};
  ctx_->done = true;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (ctx_->lib->digest_final(ctx_->md, out, &size) != 1) return {"", Failed("EVP_DigestFinal_ex")};
  return {std::string(reinterpret_cast<const char*>(out), size), nullptr};
}

std::string Hex(const Digest& digest) { return base::HexEncode(*digest); }

Digest SHA256(std::string_view data) {
  Hash h(Algorithm::kSHA256);
  h.Write(data);
  return h.Sum();
}

Digest MD5(std::string_view data) {
  Hash h(Algorithm::kMD5);
  h.Write(data);
  return h.Sum();
}

Digest HMACSHA256(std::string_view key, std::string_view data) {
  const Loaded& loaded = Library();
  if (loaded.err) return {"", loaded.err};
  unsigned char out[EVP_MAX_MD_SIZE];
  size_t size = 0;
  // A key of no bytes is a valid HMAC key; libcrypto wants a pointer all the same.
  static const unsigned char kNoKey = 0;
  const void* key_data = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
  if (loaded.library.q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key_data, key.size(),
                           reinterpret_cast<const unsigned char*>(data.data()), data.size(), out,
                           sizeof out, &size) == nullptr) {
    return {"", Failed("HMAC-SHA256")};
  }
  return {std::string(reinterpret_cast<const char*>(out), size), nullptr};
}

}  // namespace objectstorage::crypto
