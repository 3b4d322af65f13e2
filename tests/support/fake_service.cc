/*
 * Runs an HTTP or HTTPS server on a thread of its own, bound to a free port of 127.0.0.1. Requests
 * of the registered methods, whatever their path, reach one handler, which copies the request into
 * a record, stores it and looks up a rule under one mutex, then builds the reply with the mutex
 * released. Tests may therefore add routes and read records while the server runs. For HTTPS, the
 * key and certificate are made in memory before the server that uses them, and the constructor
 * returns once the server is running.
 */
#include "tests/support/fake_service.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace support {
namespace {

// Compares names without regard to ASCII case. The size check comes first because std::equal takes
// its length from a alone and would read past the end of a shorter b.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, which a plain char above
           // 0x7F can be, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The recorded request keeps the Content-Type as sent; multipart bodies are read raw (see below).
constexpr const char* kOriginalContentType = "X-Fake-Original-Content-Type";

// Owns its four OpenSSL objects. The free functions accept null, so members that were never filled
// in need no check. A copy would free them twice, so pass it by reference.
struct Credentials {
  X509* cert = nullptr;
  EVP_PKEY* key = nullptr;
  std::string pem;
  X509* authority = nullptr;  // the signer of `cert`, when not `cert` itself
  EVP_PKEY* authority_key = nullptr;
  std::string authority_pem;
  ~Credentials() {
    X509_free(cert);
    EVP_PKEY_free(key);
    X509_free(authority);
    EVP_PKEY_free(authority_key);
  }
};

std::string PemOf(X509* cert) {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  // data points into the BIO's own buffer and has no terminating null, so the text is copied by
  // length before BIO_free.
  long len = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(len));
  BIO_free(bio);
  return pem;
}

// Takes value in OpenSSL's configuration syntax, such as "critical,CA:TRUE". Call it before
// X509_sign, because the signature covers the extensions.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context gives the extension code access to both certificates; "hash", for one, is computed
  // from the subject's public key.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (extension == nullptr) throw std::runtime_error("fake service: cannot make an extension");
  // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it after
  // those already present.
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for `common_name` with a new key, valid from an hour ago for a day, issued by
// `issuer` (by itself when null); the caller adds its extensions and signs it.
X509* MakeCertificate(const char* common_name, long serial, EVP_PKEY** key, X509* issuer) {
  *key = EVP_EC_gen("P-256");
  if (*key == nullptr) throw std::runtime_error("fake service: cannot make a key");
  X509* cert = X509_new();
  // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  // Both offsets are seconds counted from now, so the whole window spans 25 hours.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, *key);
  // This pointer belongs to cert, so adding an entry changes the certificate directly and name
  // must not be freed.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
  // The issuer name is copied, so a self-issued certificate needs its subject filled in before
  // this call.
  X509_set_issuer_name(cert, issuer != nullptr ? X509_get_subject_name(issuer) : name);
  return cert;
}

// A self-signed certificate for 127.0.0.1 and localhost, made fresh for each service; or, with
// `authority`, one signed by a certificate authority made for it.
void MakeCredentials(Credentials& c, bool authority) {
  // The authority comes first: the service certificate needs its subject as issuer name and its
  // key for the signature.
  if (authority) {
    c.authority = MakeCertificate("Orbitra Test Authority", 1, &c.authority_key, nullptr);
    AddExtension(c.authority, c.authority, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(c.authority, c.authority, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(c.authority, c.authority, NID_subject_key_identifier, "hash");
    X509_sign(c.authority, c.authority_key, EVP_sha256());
    c.authority_pem = PemOf(c.authority);
  }
  // One issuer must not use a serial number twice. The authority has taken 1 for itself, so the
  // certificate it signs gets 2. Without an authority, c.authority is null and the certificate
  // issues itself.
  c.cert = MakeCertificate("127.0.0.1", authority ? 2 : 1, &c.key, c.authority);
  X509* issuer = authority ? c.authority : c.cert;
  // Clients that check the host match it against these entries; the IP entry covers the address in
  // BaseUrl.
  AddExtension(c.cert, issuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  if (authority) AddExtension(c.cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
  // Signing comes after the last extension, since a later change would make the signature invalid.
  X509_sign(c.cert, authority ? c.authority_key : c.key, EVP_sha256());
  c.pem = PemOf(c.cert);
}

}  // namespace

// An absent header and one with an empty value both give ""; HasHeader tells them apart.
std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (SameName(k, name)) return v;
  }
  return "";
}

bool RecordedRequest::HasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return SameName(h.first, name); });
}

// Repeated headers are kept, so a name sent twice appears twice.
std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& h : headers) names.push_back(h.first);
  return names;
}

// Leaves content_type at Reply's default, which is what makes this a JSON reply; the body is not
// checked.
Reply JsonReply(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Reply TextReply(int status, std::string body, std::string content_type) {
  Reply r = JsonReply(status, std::move(body));
  r.content_type = std::move(content_type);
  return r;
}

// The delay is spent in Impl::Handle, after the request has been recorded, so a test can see the
// request before the client has its answer.
Reply Answer(int status, std::string body, std::string content_type,
             std::vector<std::pair<std::string, std::string>> headers,
             std::chrono::milliseconds delay) {
  Reply r = TextReply(status, std::move(body), std::move(content_type));
  r.headers = std::move(headers);
  r.delay = delay;
  return r;
}

// mu guards rules and requests, which the server's threads and the test's thread share. The
// credentials, port and https flag are set before the server thread starts, so reading them needs
// no lock.
struct FakeService::Impl {
  struct Rule {
    std::string method;
    std::string path;
    bool prefix = false;
    Responder responder;
  };

  // Declared before server, so it is destroyed after the server that was given its certificate and
  // key.
  Credentials credentials;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool https = false;

  mutable std::mutex mu;
  mutable std::condition_variable arrived;
  std::vector<Rule> rules;
  std::vector<RecordedRequest> requests;

  // The caller must hold mu and finish with the result before releasing it, because adding a rule
  // can move the vector's elements. The search runs from the newest rule back: after "GET" "/a"
  // and then "*" "/a", a GET of /a gets the second, though the first is more specific.
  const Rule* Find(const RecordedRequest& r) const {
    for (auto it = rules.rbegin(); it != rules.rend(); ++it) {
      if (it->method != "*" && it->method != r.method) continue;
      // rfind with position 0 tests the start of the path alone: prefix "/v1/" matches "/v1/x" but
      // not "/a/v1/x". The query takes no part in matching.
      if (it->prefix ? r.path.rfind(it->path, 0) == 0 : r.path == it->path) return &*it;
    }
    return nullptr;
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest r;
    r.method = req.method;
    r.target = req.target;
    // "/a?x=1?y" splits into path "/a" and query "x=1?y". Without a "?", q is npos and substr
    // takes the whole target as path.
    auto q = r.target.find('?');
    r.path = r.target.substr(0, q);
    r.query = q == std::string::npos ? "" : r.target.substr(q + 1);
    // Found in a pass of its own, since the saved type may come after Content-Type in the
    // iteration.
    std::string original_type;
    for (const auto& [k, v] : req.headers) {
      if (k == kOriginalContentType) original_type = v;
    }
    for (const auto& [k, v] : req.headers) {
      // Leaves out the type saved by the pre-routing handler and the address entries that httplib
      // adds to the headers; the client sent neither.
      if (k == kOriginalContentType || k == "REMOTE_ADDR" || k == "REMOTE_PORT" ||
          k == "LOCAL_ADDR" || k == "LOCAL_PORT")
        continue;
      r.headers.emplace_back(
          k, !original_type.empty() && SameName(k, "Content-Type") ? original_type : v);
    }
    r.body = req.body;
    r.remote_port = req.remote_port;

    // The responder is copied under the lock and called after it, so it may itself call Route or
    // Requests without deadlock, and a slow one does not hold up other requests.
    Responder responder;
    {
      std::lock_guard<std::mutex> lock(mu);
      // Stored before the reply is made, so a client that has its answer can rely on the request
      // being in Requests.
      requests.push_back(r);
      if (const Rule* rule = Find(r)) responder = rule->responder;
    }
    arrived.notify_all();

    Reply reply;
    if (responder) {
      reply = responder(r);
    } else {
      // An unmatched request is still recorded; the body names its method and path to show which
      // route is missing.
      reply.status = 404;
      reply.content_type = "text/plain";
      reply.body = "no route for " + r.method + " " + r.path;
    }
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers) res.set_header(k, v);
    res.set_content(reply.body, reply.content_type);
  }
};

FakeService::FakeService() : FakeService(Options{}) {}

FakeService::FakeService(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->https = options.https;
  // In authority mode the server is given the signed certificate alone; the client has to get the
  // authority from AuthorityPem.
  if (options.https) {
    MakeCredentials(impl_->credentials, options.authority);
    impl_->server =
        std::make_unique<httplib::SSLServer>(impl_->credentials.cert, impl_->credentials.key);
  } else {
    impl_->server = std::make_unique<httplib::Server>();
  }
  auto& server = *impl_->server;
  // The server would parse a multipart body into parts and drop its bytes; the fake must record
  // them exactly, so it hides the multipart type from the server and restores it in the record.
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    // The handler gets a const request, but the change has to be made here, before httplib reads
    // the body and chooses how by its type.
    auto& mutable_req = const_cast<httplib::Request&>(req);
    auto it = mutable_req.headers.find("Content-Type");
    if (it != mutable_req.headers.end() && it->second.rfind("multipart/", 0) == 0) {
      mutable_req.headers.emplace(kOriginalContentType, it->second);
      it->second = "application/octet-stream";
    }
    // Unhandled lets routing go on to the handlers registered below.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    impl_->Handle(req, res);
  };
  // A pattern that matches any path, so that choosing a reply is left to Impl::Find.
  const char* any = ".*";
  server.Get(any, handler);
  server.Post(any, handler);
  server.Put(any, handler);
  server.Patch(any, handler);
  server.Delete(any, handler);
  server.Options(any, handler);
  // The server closes a connection after 100 requests, so remote_port can change then even when
  // the client reuses connections.
  server.set_keep_alive_max_count(100);
  // A reply's head and body go out as two writes: held back by Nagle's algorithm until the client
  // acknowledges the head (which it may delay by 40 ms), a short body would stall every such reply.
  server.set_tcp_nodelay(true);
  // Binding happens before the thread starts, so the port is known and a failure can be thrown
  // from here.
  impl_->port = server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) throw std::runtime_error("fake service: cannot bind 127.0.0.1");
  // The wait that follows ensures that the destructor's stop meets a running server.
  impl_->thread = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The thread must be joined before impl_ goes: it uses the server and the records, and destroying
// a joinable std::thread ends the program.
FakeService::~FakeService() {
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

// The lambda holds its own copy of the reply and gives it for each matching request.
void FakeService::Route(const std::string& method, const std::string& path, const Reply& reply) {
  Route(method, path, [reply](const RecordedRequest&) { return reply; });
}

// Earlier rules for the same path stay in the list; the new one hides them because Find starts at
// the end.
void FakeService::Route(const std::string& method, const std::string& path, Responder responder) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->rules.push_back({method, path, false, std::move(responder)});
}

void FakeService::RoutePrefix(const std::string& method, const std::string& prefix,
                              Responder responder) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->rules.push_back({method, prefix, true, std::move(responder)});
}

std::string FakeService::BaseUrl() const {
  return std::string(impl_->https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(impl_->port);
}

int FakeService::port() const { return impl_->port; }

// Returns a copy, so the caller can walk it while new requests arrive.
std::vector<RecordedRequest> FakeService::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  return impl_->requests;
}

// The condition is tested before the first wait, so requests already recorded count. The mutex is
// released while waiting, which lets Handle add to the list.
bool FakeService::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->mu);
  return impl_->arrived.wait_for(lock, timeout, [&] { return impl_->requests.size() >= n; });
}

// Routes stay in place; WaitForRequests counts from zero again.
void FakeService::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->requests.clear();
}

std::string FakeService::CertificatePem() const { return impl_->credentials.pem; }

std::string FakeService::AuthorityPem() const { return impl_->credentials.authority_pem; }

// Reads the first certificate in pem. Two certificates with the same subject get the same name,
// since the hash covers the subject alone.
std::string CertificateHashName(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (cert == nullptr) throw std::runtime_error("fake service: not a PEM certificate");
  // Eight hex digits, ".0" and the null take 11 bytes; a hash of 0x1a2b gives "00001a2b.0".
  char name[16];
  std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(cert));
  X509_free(cert);
  return name;
}

}  // namespace support
