/*
 * Computes the signature of an HTTP request and writes it either into the Authorization header or,
 * when presigning, into the query. The work runs from signWithBody through signingCtx::build,
 * where the steps fill fields that later ones read: time, scope, body digest, canonical headers,
 * canonical string, string to sign, signature. The context changes the caller's request in place,
 * so signWithBody keeps copies and puts them back on failure. SignSDKRequest fits this to the
 * SDK's request object, taking region, service name, clock and logging from it.
 */
#include "objectstorage/arvex/signer/v4/v4.h"

#include <algorithm>
#include <map>

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "base/strings/ascii.h"
#include "base/strings/encoding.h"
#include "base/time/times.h"
#include "objectstorage/arvex/signer/v4/header_rules.h"
#include "objectstorage/arvex/types.h"
#include "objectstorage/internal/crypto/crypto.h"
#include "objectstorage/private/protocol/rest/escape_path.h"

namespace objectstorage::v4 {

namespace {

constexpr std::string_view kAuthorization = "Authorization";
constexpr std::string_view kAmzDate = "X-Amz-Date";
constexpr std::string_view kAmzSecurityToken = "X-Amz-Security-Token";
constexpr std::string_view kAmzContentSha256 = "X-Amz-Content-Sha256";
constexpr std::string_view kSignatureQueryKey = "X-Amz-Signature";

// Names and their values in ascending byte order of the names.
using Query = std::map<std::string, std::vector<std::string>>;

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string First(const Query& q, const std::string& name) {
  auto it = q.find(name);
  return it == q.end() || it->second.empty() ? "" : it->second.front();
}

// Every name and value percent-encoded (a blank as "+" with `space_as_plus`, else as "%20"),
// names in order, the pairs joined by "&".
std::string EncodeQuery(const Query& q, bool space_as_plus) {
  std::string out;
  for (const auto& [name, values] : q) {
    std::string key = base::PercentEncode(name, base::IsURLUnreserved, space_as_plus);
    for (const std::string& value : values) {
      if (!out.empty()) out += '&';
      out += key + "=" + base::PercentEncode(value, base::IsURLUnreserved, space_as_plus);
    }
  }
  return out;
}

struct ParsedQuery {
  Query query;
  arvexerr::Err err;
};

// Pairs separated by "&" or ";", each split at its first "=", "+" read as a blank. A pair that
// does not decode fails the signing: dropping it would drop the parameter from the request. The
// error names the parameter only, never its value.
ParsedQuery ParseQuery(std::string_view raw) {
  ParsedQuery parsed;
  while (!raw.empty()) {
    size_t end = raw.find_first_of("&;");
    // For a=1&&b=2;a=3 the empty piece is skipped, a collects 1 and 3 in that order, and b gets 2.
    // With no separator left, end is npos and the pair is the whole rest.
    std::string_view pair = raw.substr(0, end);
    raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string_view raw_name = pair.substr(0, eq);
    // A pair without an equals sign is a name with an empty value, and EncodeQuery writes it with
    // one: flag becomes flag=.
    std::string_view raw_value = eq == std::string_view::npos ? "" : pair.substr(eq + 1);
    std::string name, value;
    if (!base::PercentDecode(raw_name, name, true) ||
        !base::PercentDecode(raw_value, value, true)) {
      parsed.err = arvexerr::NewPlain(
          base::Sprintf("cannot sign the request: the query parameter %q does not decode",
                        std::string(raw_name)));
      return parsed;
    }
    parsed.query[name].push_back(std::move(value));
  }
  return parsed;
}

base::CivilTime UTCCivil(TimePoint t) {
  auto since = t.time_since_epoch();
  // Rounds toward the past, so half a second before the epoch counts as second -1, where a plain
  // cast would give 0.
  auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  return base::Time::Unix(seconds.count()).Civil();
}

std::string formatTime(TimePoint t) {
  base::CivilTime c = UTCCivil(t);
  return base::Sprintf("%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                       c.second);
}

std::string formatShortTime(TimePoint t) {
  base::CivilTime c = UTCCivil(t);
  return base::Sprintf("%04d%02d%02d", c.year, c.month, c.day);
}

// The date is the UTC day of t, the same one deriveSigningKey starts from, so both must be given
// the same time or the scope names another key than the one used.
std::string buildSigningScope(std::string_view region, std::string_view service, TimePoint t) {
  return formatShortTime(t) + "/" + std::string(region) + "/" + std::string(service) +
         "/arvex4_request";
}

// Chains four HMACs: the prefixed secret keys the hash of the date, and each result becomes the
// key for the region, then the service, then the fixed ending. The key thus holds for one day,
// region and service only. A failed step is returned at once instead of being used as a key.
crypto::Digest deriveSigningKey(std::string_view region, std::string_view service,
                                std::string_view secret, TimePoint t) {
  crypto::Digest k = crypto::HMACSHA256("ARVEX4" + std::string(secret), formatShortTime(t));
  for (std::string_view data : {region, service, std::string_view("arvex4_request")}) {
    if (!k.ok()) return k;
    k = crypto::HMACSHA256(*k, data);
  }
  return k;
}

// The opaque form "//host/path" gives "/path"; with fewer than two "/" it names no path.
arvexerr::Err checkOpaque(const http::Url& url) {
  if (!url.Opaque.empty() && std::count(url.Opaque.begin(), url.Opaque.end(), '/') < 2) {
    return arvexerr::NewPlain("invalid opaque URL path");
  }
  return nullptr;
}

// For //host/a/b the pieces are two empty ones, host, a and b, which gives /a/b; //host alone has
// three pieces and gives /. Skipping the first three stays in range only because signWithBody runs
// checkOpaque before.
std::string getURIPath(const http::Url& url) {
  std::string uri;
  if (!url.Opaque.empty()) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
      size_t slash = url.Opaque.find('/', start);
      pieces.push_back(url.Opaque.substr(start, slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    // Two empty pieces and the host go (checkOpaque made sure there are three).
    uri = "/" + Join(std::vector<std::string>(pieces.begin() + 3, pieces.end()), "/");
  } else {
    uri = url.EscapedPath();
  }
  return uri.empty() ? "/" : uri;
}

// Trailing and then leading blanks go; inside, every run of blanks becomes one. Only the blank
// (0x20) counts; tabs stay.
void stripExcessSpaces(std::vector<std::string>& lines) {
  // A line of x:a, three blanks, b and two blanks becomes x:a, one blank and b.
  for (std::string& line : lines) {
    size_t last = line.find_last_not_of(' ');
    if (last == std::string::npos) {
      line.clear();
      continue;
    }
    line.resize(last + 1);
    size_t first = line.find_first_not_of(' ');
    if (first > 0) line.erase(0, first);
    if (line.find("  ") == std::string::npos) continue;
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
      if (c == ' ' && !out.empty() && out.back() == ' ') continue;
      out += c;
    }
    line = std::move(out);
  }
}

// What a header line of a logged canonical string shows instead of a secret value.
bool IsSecretHeaderLine(std::string_view line) {
  // The colon is part of each name, so the line of a customer key's Md5 is not taken for the key
  // itself. The names are in lower case, as buildCanonicalHeaders writes them.
  for (std::string_view name :
       {"x-amz-security-token:", "x-amz-server-side-encryption-customer-key:",
        "x-amz-copy-source-server-side-encryption-customer-key:"}) {
    if (line.substr(0, name.size()) == name) return true;
  }
  return false;
}

// The raw query with the session token's value masked.
std::string MaskQuery(std::string_view raw) {
  std::string out;
  // Splitting at & alone and matching the name as spelled here fits the query EncodeQuery writes:
  // it joins with & and leaves letters and hyphens unescaped.
  std::string_view key = "X-Amz-Security-Token=";
  while (true) {
    size_t end = raw.find('&');
    std::string_view pair = raw.substr(0, end);
    if (pair.substr(0, key.size()) == key) {
      out += std::string(key) + std::string(arvex::kRedacted);
    } else {
      out += pair;
    }
    if (end == std::string_view::npos) break;
    out += '&';
    raw = raw.substr(end + 1);
  }
  return out;
}

// The body given back to the request: one that closes without effect when the body itself
// cannot close.
class nopCloser final : public sdkio::Reader, public sdkio::Seeker, public sdkio::Closer {
 public:
  explicit nopCloser(sdkio::StreamPtr s) : s_(std::move(s)) {}
  std::string TypeName() const override { return "io.nopCloser"; }
  sdkio::ReadResult Read(std::span<char> buffer) override {
    auto r = sdkio::As<sdkio::Reader>(s_);
    return r ? r->Read(buffer) : sdkio::ReadResult{0, sdkio::EndOfStream()};
  }
  sdkio::SeekResult Seek(std::int64_t offset, int whence) override {
    auto s = sdkio::As<sdkio::Seeker>(s_);
    return s ? s->Seek(offset, whence) : sdkio::SeekResult{};
  }
  arvexerr::Err Close() override { return nullptr; }

 private:
  sdkio::StreamPtr s_;
};

struct HashedBody {
  std::string hex;
  arvexerr::Err err;
};

// The SHA-256 of the body from its position on, the body left where it was. The remaining length
// is read when known, else everything to the end. A read failure fails the hash: a digest of part
// of the body would sign something other than what is sent.
HashedBody makeSha256Reader(const sdkio::StreamPtr& body) {
  // The body must be seekable; buildBodyDigest checks this before it calls.
  auto seeker = sdkio::As<sdkio::Seeker>(body);
  sdkio::SeekResult start = seeker->Seek(0, sdkio::SeekCurrent);
  if (!start.ok()) return {"", start.error()};

  arvexerr::Err read_err;
  crypto::Hash hash(crypto::Algorithm::kSHA256);
  if (auto reader = sdkio::As<sdkio::Reader>(body)) {
    sdkio::SeekResult length = arvex::SeekerLen(body);
    bool bounded = length.ok() && *length >= 0;
    std::int64_t left = *length;
    char buffer[32 * 1024];
    // With a known length of 70000 and full reads, the buffer takes 32768, 32768 and then 4464
    // bytes, and the loop ends without reading on. With an unknown length only an error or the end
    // of the stream stops it.
    while (!bounded || left > 0) {
      size_t want = sizeof buffer;
      if (bounded && left < static_cast<std::int64_t>(want)) want = static_cast<size_t>(left);
      sdkio::ReadResult r = reader->Read(std::span<char>(buffer, want));
      // Bytes delivered together with the end of the stream or an error count too, so they are
      // hashed before the result is checked.
      hash.Write(std::string_view(buffer, *r));
      left -= static_cast<std::int64_t>(*r);
      if (!r.ok()) {
        if (r.error() != sdkio::EndOfStream()) read_err = r.error();
        break;
      }
    }
  } else {
    read_err = arvexerr::NewPlain("request body cannot be read");
  }
  crypto::Digest digest = hash.Sum();
  // Goes back before an error from reading is reported, so a body that failed to read is also
  // returned to its start position.
  sdkio::SeekResult back = seeker->Seek(*start, sdkio::SeekStart);
  if (read_err) return {"", read_err};
  if (!digest.ok()) return {"", digest.error()};
  return {crypto::Hex(digest), back.error()};
}

}  // namespace

// The state of one signing.
struct signingCtx {
  std::string ServiceName;
  std::string Region;
  http::HttpRequest* Request = nullptr;
  sdkio::StreamPtr Body;
  // The working copy of the query. Parameters are added here and reach the request's URL when
  // buildCanonicalString encodes them.
  Query query;
  TimePoint Time;
  std::chrono::nanoseconds ExpireTime{0};
  // Keyed by lower-case name; the value of the host line is taken from the request, not from here.
  http::Header SignedHeaderVals;
  bool DisableURIPathEscaping = false;
  credentials::Value credValues;
  bool isPresign = false;
  bool unsignedPayload = false;

  std::string bodyDigest;
  std::string signedHeaders;
  std::string canonicalHeaders;
  std::string canonicalString;
  std::string credentialString;
  std::string stringToSign;
  std::string signature;

  bool isRequestSigned() const;
  void handlePresignRemoval();
  void removePresign();
  void sanitizeHostForHeader();
  void assignAmzQueryValues();
  arvexerr::Err build(bool disableHeaderHoisting);
  void buildTime();
  void buildCredentialString();
  arvexerr::Err buildBodyDigest();
  void buildCanonicalHeaders(const rule& r, const http::Header& headers);
  void buildCanonicalString();
  void buildStringToSign();
  arvexerr::Err buildSignature();

  // The canonical string as the log shows it: secrets masked.
  std::string loggedCanonicalString() const;
};

// A signature in the query counts only when presigning, while an Authorization header counts in
// both forms. Either makes signWithBody treat the call as signing again.
bool signingCtx::isRequestSigned() const {
  if (isPresign && !First(query, std::string(kSignatureQueryKey)).empty()) return true;
  return !Request->Header.Get(kAuthorization).empty();
}

// Without presigning the query stays as parsed. The text written here is an interim one:
// buildCanonicalString encodes the query again, with blanks as %20.
void signingCtx::handlePresignRemoval() {
  if (!isPresign) return;
  removePresign();
  Request->URL->RawQuery = EncodeQuery(query, true);
}

// Drops what an earlier presigning added. An old X-Amz-Signature left in place would be covered by
// the new signature and then stand in the URL next to it.
void signingCtx::removePresign() {
  for (const char* name :
       {"X-Amz-Algorithm", "X-Amz-Signature", "X-Amz-Security-Token", "X-Amz-Date", "X-Amz-Expires",
        "X-Amz-Credential", "X-Amz-SignedHeaders"}) {
    query.erase(name);
  }
}

void signingCtx::sanitizeHostForHeader() { request::SanitizeHostForHeader(*Request); }

// Runs before build so that the session token is signed, either in the query or among the headers.
// When presigning without a token, an old one is erased so that it does not go into the new URL.
void signingCtx::assignAmzQueryValues() {
  if (isPresign) {
    query["X-Amz-Algorithm"] = {std::string(authHeaderPrefix)};
    if (!credValues.SessionToken.empty()) {
      query[std::string(kAmzSecurityToken)] = {credValues.SessionToken};
    } else {
      query.erase(std::string(kAmzSecurityToken));
    }
    return;
  }
  if (!credValues.SessionToken.empty()) {
    Request->Header.Set(kAmzSecurityToken, credValues.SessionToken);
  }
}

// The first three steps write date, credential and digest into the query or the headers, so they
// have to come before the headers and the query are turned into canonical text. A failure leaves
// the request partly changed; signWithBody restores it.
arvexerr::Err signingCtx::build(bool disableHeaderHoisting) {
  buildTime();
  buildCredentialString();
  if (arvexerr::Err err = buildBodyDigest()) return err;

  const http::Header* headers = &Request->Header;
  http::Header unsignedHeaders;
  if (isPresign && !disableHeaderHoisting) {
    // Hoistable headers are copied into the query and left out of the signed headers; the
    // request's own headers stay as they are. An X-Amz-Foo header would go to the query, X-Amz-Acl
    // or Content-Type would not.
    for (const auto& [name, values] : Request->Header) {
      if (allowedQueryHoisting().IsValid(name)) {
        query[name] = values;
      } else {
        unsignedHeaders[name] = values;
      }
    }
    headers = &unsignedHeaders;
  }
  buildCanonicalHeaders(ignoredHeaders(), *headers);
  buildCanonicalString();
  buildStringToSign();
  if (arvexerr::Err err = buildSignature()) return err;

  if (isPresign) {
    // Appended only now, since the signature cannot be part of the query it covers. It is hex and
    // needs no escaping.
    Request->URL->RawQuery += "&" + std::string(kSignatureQueryKey) + "=" + signature;
  } else {
    Request->Header.Set(kAuthorization, std::string(authHeaderPrefix) +
                                            " Credential=" + credValues.AccessKeyID + "/" +
                                            credentialString + ", SignedHeaders=" + signedHeaders +
                                            ", Signature=" + signature);
  }
  return nullptr;
}

void signingCtx::buildTime() {
  if (isPresign) {
    query[std::string(kAmzDate)] = {formatTime(Time)};
    // Nanoseconds become whole seconds, the rest cut off: 1500000000 gives 1.
    query["X-Amz-Expires"] = {std::to_string(ExpireTime.count() / 1000000000)};
  } else {
    Request->Header.Set(kAmzDate, formatTime(Time));
  }
}

void signingCtx::buildCredentialString() {
  credentialString = buildSigningScope(Region, ServiceName, Time);
  if (isPresign) query["X-Amz-Credential"] = {credValues.AccessKeyID + "/" + credentialString};
}

// A digest already in the X-Amz-Content-Sha256 header is taken as it is and the body is not read.
// Otherwise the payload is declared unsigned, or counted as empty, or hashed. Only hashing needs a
// seekable body, because the bytes read here have to be there again for sending.
arvexerr::Err signingCtx::buildBodyDigest() {
  std::string hash = Request->Header.Get(kAmzContentSha256);
  if (hash.empty()) {
    bool includeSHA256Header = unsignedPayload || ServiceName == "s3" || ServiceName == "glacier";
    bool s3Presign = isPresign && ServiceName == "s3";
    if (unsignedPayload || s3Presign) {
      hash = unsignedPayloadDigest;
      includeSHA256Header = !s3Presign;
    } else if (!Body) {
      hash = emptyStringSHA256;
    } else {
      if (!arvex::IsReaderSeekable(Body)) {
        return arvexerr::NewPlain(
            base::Sprintf("cannot use unseekable request body %s, for signed request with body",
                          Body->TypeName()));
      }
      HashedBody hashed = makeSha256Reader(Body);
      if (hashed.err) return hashed.err;
      hash = std::move(hashed.hex);
    }
    // For a service such as svc with a body, the digest is signed but no header is added; s3 and
    // glacier, when signed by header, get it as a header too, which is then among the signed ones.
    if (includeSHA256Header) Request->Header.Set(kAmzContentSha256, hash);
  }
  bodyDigest = std::move(hash);
  return nullptr;
}

void signingCtx::buildCanonicalHeaders(const rule& r, const http::Header& headers) {
  std::vector<std::string> names = {"host"};
  for (const auto& [name, values] : headers) {
    if (!r.IsValid(name)) continue;
    std::string lower = base::AsciiLower(name);
    // Names that differ only in case end up as one entry: X-A and x-a give a single x-a line with
    // the values of both, and the name is listed once.
    auto it = SignedHeaderVals.find(lower);
    if (it != SignedHeaderVals.end()) {
      it->second.insert(it->second.end(), values.begin(), values.end());
    } else {
      names.push_back(lower);
      SignedHeaderVals[lower] = values;
    }
  }
  // The signed names and the header lines both follow this one sorted list, so they agree in
  // order.
  std::sort(names.begin(), names.end());
  signedHeaders = Join(names, ";");
  if (isPresign) query["X-Amz-SignedHeaders"] = {signedHeaders};

  std::vector<std::string> lines;
  lines.reserve(names.size());
  for (const std::string& name : names) {
    if (name == "host") {
      lines.push_back("host:" + (!Request->Host.empty() ? Request->Host : Request->URL->Host));
    } else {
      lines.push_back(name + ":" + Join(SignedHeaderVals[name], ","));
    }
  }
  stripExcessSpaces(lines);
  canonicalHeaders = Join(lines, "\n");
}

void signingCtx::buildCanonicalString() {
  // The encoded query goes into the URL itself, so what is sent is what is signed.
  Request->URL->RawQuery = EncodeQuery(query, false);
  std::string uri = getURIPath(*Request->URL);
  // Runs over the path getURIPath returns, which for an ordinary URL is escaped already; the
  // option leaves that path as it is.
  if (!DisableURIPathEscaping) uri = rest::EscapePath(uri, false);
  // canonicalHeaders brings its own line end, so an empty line separates the header lines from the
  // list of names. loggedCanonicalString counts on method, path and query being the first three
  // lines.
  canonicalString = Join({Request->Method, uri, Request->URL->RawQuery, canonicalHeaders + "\n",
                          signedHeaders, bodyDigest},
                         "\n");
}

void signingCtx::buildStringToSign() {
  stringToSign = Join({std::string(authHeaderPrefix), formatTime(Time), credentialString,
                       crypto::Hex(crypto::SHA256(canonicalString))},
                      "\n");
}

arvexerr::Err signingCtx::buildSignature() {
  crypto::Digest key = deriveSigningKey(Region, ServiceName, credValues.SecretAccessKey, Time);
  if (!key.ok()) return key.error();
  crypto::Digest sig = crypto::HMACSHA256(*key, stringToSign);
  if (!sig.ok()) return sig.error();
  signature = crypto::Hex(sig);
  return nullptr;
}

std::string signingCtx::loggedCanonicalString() const {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = canonicalString.find('\n', start);
    lines.push_back(canonicalString.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The method, the path and the query come first, then the header lines.
  if (lines.size() > 2) lines[2] = MaskQuery(lines[2]);
  for (size_t i = 3; i < lines.size(); ++i) {
    if (IsSecretHeaderLine(lines[i])) {
      lines[i] = lines[i].substr(0, lines[i].find(':') + 1) + std::string(arvex::kRedacted);
    }
  }
  return Join(lines, "\n");
}

SignResult Signer::Sign(http::HttpRequest& r, const sdkio::StreamPtr& body,
                        std::string_view service, std::string_view region,
                        TimePoint signTime) const {
  return signWithBody(r, body, service, region, std::chrono::nanoseconds(0), false, signTime);
}

// The headers returned are those the signature covers besides host, so whoever uses the URL has to
// send them with the same values.
SignResult Signer::Presign(http::HttpRequest& r, const sdkio::StreamPtr& body,
                           std::string_view service, std::string_view region,
                           std::chrono::nanoseconds expiry, TimePoint signTime) const {
  return signWithBody(r, body, service, region, expiry, true, signTime);
}

// The common path of Sign and Presign, also called directly by SignSDKRequestWithCurrentTime. The
// credentials are fetched anew for each call and serve this one context only.
SignResult Signer::signWithBody(http::HttpRequest& r, const sdkio::StreamPtr& body,
                                std::string_view service, std::string_view region,
                                std::chrono::nanoseconds expiry, bool isPresign,
                                TimePoint signTime) const {
  if (!r.URL) return {{}, arvexerr::NewPlain("cannot sign a request without URL")};

  // What cannot be signed is refused before anything changes.
  ParsedQuery parsed = ParseQuery(r.URL->RawQuery);
  if (parsed.err) return {{}, parsed.err};
  if (arvexerr::Err err = checkOpaque(*r.URL)) return {{}, err};

  signingCtx ctx;
  ctx.Request = &r;
  ctx.Body = body;
  ctx.query = std::move(parsed.query);
  ctx.Time = signTime;
  ctx.ExpireTime = expiry;
  ctx.isPresign = isPresign;
  ctx.ServiceName = service;
  ctx.Region = region;
  ctx.DisableURIPathEscaping = DisableURIPathEscaping;
  ctx.unsignedPayload = UnsignedPayload;

  // EncodeQuery writes values in stored order, so they are sorted here: b=2&a=3&a=1 comes out as
  // a=1&a=3&b=2.
  for (auto& [name, values] : ctx.query) std::sort(values.begin(), values.end());

  // A signing that fails from here on leaves the request as it was: its headers, its URL (the
  // query included) and its Host, so that a half-signed request is never sent.
  const http::Header headers_before = r.Header;
  const http::Url url_before = *r.URL;
  const std::string host_before = r.Host;
  auto failed = [&](arvexerr::Err err) -> SignResult {
    r.Header = headers_before;
    *r.URL = url_before;
    r.Host = host_before;
    return {{}, std::move(err)};
  };

  if (ctx.isRequestSigned()) {
    // Signing again ignores signTime and takes the clock's present time, and a presigned query
    // first loses its old parameters.
    ctx.Time = Clock->Now().ToTimePoint();
    ctx.handlePresignRemoval();
  }

  if (!Credentials) return failed(credentials::ErrMissingCredentials());
  credentials::ValueResult creds =
      Credentials->GetWithContext(r.ctx ? r.ctx : http::Context::Background());
  if (!creds.ok()) return failed(creds.error());
  ctx.credValues = std::move(creds).value();

  ctx.sanitizeHostForHeader();
  ctx.assignAmzQueryValues();
  if (arvexerr::Err err = ctx.build(DisableHeaderHoisting)) return failed(std::move(err));

  // Presigning leaves the request's Body as it is. Otherwise the body given for hashing becomes
  // the one to send, wrapped when it has no Close of its own.
  if (!DisableRequestBodyOverwrite && !ctx.isPresign) {
    if (!body) {
      r.Body = nullptr;
    } else if (sdkio::As<sdkio::Closer>(body)) {
      r.Body = body;
    } else {
      r.Body = std::make_shared<nopCloser>(body);
    }
  }

  if ((Debug & arvex::LogDebugWithSigning) == arvex::LogDebugWithSigning) logSigningInfo(ctx);
  return {std::move(ctx.SignedHeaderVals), nullptr};
}

void Signer::logSigningInfo(const signingCtx& ctx) const {
  if (!Logger) return;
  std::string signedURL;
  if (ctx.isPresign) {
    http::Url masked = *ctx.Request->URL;
    masked.RawQuery = MaskQuery(masked.RawQuery);
    signedURL = "\n---[ SIGNED URL ]------------------------------------\n" + masked.String();
  }
  Logger->Log({base::Sprintf(
      "DEBUG: Request Signature:\n---[ CANONICAL STRING  ]-----------------------------\n%s\n"
      "---[ STRING TO SIGN ]--------------------------------\n%s%s\n"
      "-----------------------------------------------------",
      ctx.loggedCanonicalString(), ctx.stringToSign, signedURL)});
}

Signer NewSigner(std::shared_ptr<credentials::Credentials> credentials,
                 const std::vector<Option>& options) {
  Signer v4;
  v4.Credentials = std::move(credentials);
  // Options run after the credentials are set and in order, so an option can replace them and a
  // later one overrides an earlier.
  for (const Option& option : options) option(v4);
  return v4;
}

void SignSDKRequest(request::Request& req) {
  SignSDKRequestWithCurrentTime(req, arvex::ClockValue(req.Config.Clock));
}

// Anonymous credentials leave the request untouched and set no error. A failure sets Error and
// clears the signed headers, and LastSignedAt keeps its old value.
void SignSDKRequestWithCurrentTime(request::Request& req, const base::Clock& clock,
                                   const std::vector<Option>& options) {
  if (req.Config.Credentials == credentials::AnonymousCredentials()) return;
  if (!req.Config.Credentials) {
    req.Error = credentials::ErrMissingCredentials();
    req.SignedHeaderVals.clear();
    return;
  }
  std::string region = req.ClientInfo.SigningRegion;
  if (region.empty()) region = arvex::StringValue(req.Config.Region);
  std::string name = req.ClientInfo.SigningName;
  if (name.empty()) name = req.ClientInfo.ServiceName;

  Signer v4 = NewSigner(req.Config.Credentials, {[&](Signer& s) {
                          s.Debug = req.Config.LogLevel.Value();
                          s.Logger = req.Config.Logger;
                          s.DisableHeaderHoisting = req.NotHoist;
                          s.Clock = &clock;
                          // S3 paths are escaped once, as they are sent.
                          if (name == "s3") s.DisableURIPathEscaping = true;
                          // The request hands its body to the exchange itself.
                          s.DisableRequestBodyOverwrite = true;
                        }});
  // The caller's options come last and can override the settings above.
  for (const Option& option : options) option(v4);

  const TimePoint now = clock.Now().ToTimePoint();
  // An expiry above zero chooses presigning; otherwise the signature goes into the header.
  SignResult signed_request = v4.signWithBody(*req.HTTPRequest, req.GetBody(), name, region,
                                              req.ExpireTime, req.ExpireTime.count() > 0, now);
  if (!signed_request.ok()) {
    req.Error = signed_request.error();
    req.SignedHeaderVals.clear();
    return;
  }
  req.SignedHeaderVals = std::move(signed_request).value();
  req.LastSignedAt = now;
}

const request::NamedHandler& SignRequestHandler() {
  static const base::NoDestructor<request::NamedHandler> handler(
      "v4.SignRequestHandler", request::HandlerFunc(SignSDKRequest));
  return *handler;
}

}  // namespace objectstorage::v4
