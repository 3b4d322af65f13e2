#pragma once
// A small client for JSON REST services. A caller describes one request with a chained `Request`
// (method, URL, headers, query values, form values, file parts, body), hands it to a `Client`
// together with optional destinations for the result and for an error value, and gets back the
// HTTP response and an error.
//
//   rest::Client client = rest::NewClient();
//   WorkspaceResponse ws;
//   auto resp = client.Do(rest::GetRequest(url).Set("Authorization", token),
//                         rest::Destination::Into(&ws));
//
// Header names are kept and sent in canonical form ("refresh_token" -> "Refresh_token"); every
// lookup ignores case. Headers whose name or value holds CR, LF or NUL are refused before anything
// is sent.
#include <chrono>
#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors/error.h"
#include "base/errors/result.h"
#include "base/json/json.h"
#include "base/records/record.h"
#include "platform/transport.h"
#include "platform/wire.h"

namespace runtime::common::rest {

// Header names in canonical form to their values, in the order added.
class Header {
 public:
  void Add(std::string_view name, std::string value);
  void Set(std::string_view name, std::string value);
  void Del(std::string_view name);
  // The first value, "" when absent.
  std::string Get(std::string_view name) const;
  const std::vector<std::string>* Values(std::string_view name) const;
  bool Has(std::string_view name) const { return Values(name) != nullptr; }
  bool empty() const { return entries_.empty(); }

  using Map = std::map<std::string, std::vector<std::string>>;
  const Map& entries() const { return entries_; }

 private:
  Map entries_;
};

// One file part of a multipart body.
struct File {
  std::string Name;                       // the file name written into the part
  std::shared_ptr<std::istream> Content;  // read once when the request is built
  std::string Type;                       // the part's content type; "" is application/octet-stream
};

class Request {
 public:
  explicit Request(std::string raw_url);

  Request& Method(std::string method);
  Request& Add(std::string_view name, std::string value);
  Request& Set(std::string_view name, std::string value);
  Request& Query(const std::string& name, std::string value);
  Request& Field(const std::string& name, std::string value);
  Request& File(const std::string& field_name, rest::File file);
  // The body when there are neither files nor form values; a later call replaces it.
  Request& Body(std::string bytes);                     // sent unchanged
  Request& Body(std::shared_ptr<std::istream> stream);  // sent as it reads, no declared length
  // Any value the record facility encodes (records, lists, maps, free JSON), sent as compact
  // JSON with "<", ">" and "&" escaped; a failure becomes "Invalid JSON request: ...".
  template <base::JsonEncodable T>
  Request& JSONBody(T value) {
    return EncodedBody([value = std::move(value)] { return base::EncodeJson(value); });
  }
  // A body encoded when the request is built.
  Request& EncodedBody(std::function<base::Result<std::string>()> encode);

  const std::string& method() const { return method_; }
  const std::string& raw_url() const { return raw_url_; }
  const rest::Header& header() const { return header_; }
  rest::Header& header() { return header_; }
  const platform::Values& query_params() const { return query_params_; }
  const platform::Values& form_params() const { return form_params_; }

  // The request as it goes on the wire: the URL with the merged query, the body bytes, and the
  // headers with the content type that a form or multipart body sets.
  struct Built {
    std::string method;
    std::string url;
    rest::Header header;
    std::string body;
    std::shared_ptr<std::istream> stream;  // set instead of `body` for a stream body
    bool has_body = false;
  };
  base::Result<Built> Build() const;

 private:
  using BodyValue = std::variant<std::monostate, std::string, std::shared_ptr<std::istream>,
                                 std::function<base::Result<std::string>()>>;

  base::Result<std::string> BuildURL() const;
  base::Error BuildBody(Built& built) const;
  base::Error BuildFormMultipart(Built& built) const;

  std::string method_;
  std::string raw_url_;
  rest::Header header_;
  platform::Values query_params_;
  platform::Values form_params_;
  std::map<std::string, std::vector<rest::File>> files_;
  BodyValue body_;
};

Request NewRequest(std::string raw_url);
Request GetRequest(std::string raw_url);
Request PostRequest(std::string raw_url);

// Where a reply body goes: nowhere, raw into bytes or a stream, or decoded from JSON by the
// caller's function (which is not called for the JSON literal null: the destination stays as
// it was).
class Destination {
 public:
  using Decoder = std::function<base::Error(const base::Json&)>;

  Destination() = default;
  static Destination Bytes(std::string* out);
  static Destination Stream(std::ostream* out);
  static Destination JSON(Decoder decode);
  // Any value the record facility decodes (records, lists, maps, free JSON), read straight from
  // the body's tokens.
  template <base::JsonEncodable T>
  static Destination Into(T* value) {
    Destination d;
    d.read_ = [value](std::string_view body, bool null) -> base::Error {
      if (null) return {};
      return base::DecodeJson(body, *value, {.first_value = true});
    };
    return d;
  }
  // The same for a value that a reply was read into before (a page of a listing, page after
  // page): it ends as a fresh value (T{}) given to Into would, and keeps its capacity where it can
  // (base::DecodeOptions::in_place). With `keep`, only the members it names are stored; the
  // others are still read by their rules (base::JsonSelection). `keep` outlives the exchange.
  template <base::JsonEncodable T>
  static Destination Replacing(T* value, const base::JsonSelection* keep = nullptr) {
    Destination d;
    d.read_ = [value, keep](std::string_view body, bool null) -> base::Error {
      if (null) {
        *value = T{};
        return {};
      }
      return base::DecodeJson(body, *value, {.keep = keep, .in_place = true, .first_value = true});
    };
    return d;
  }

  bool empty() const { return !bytes_ && !stream_ && !decode_ && !read_; }
  bool raw() const { return bytes_ || stream_; }
  // Whether the body is read as JSON (a decoder or a value to read into).
  bool reads_json() const { return decode_ || read_; }
  // Takes the body: raw bytes are written, JSON is parsed (first value only) and decoded.
  base::Error Take(const std::string& body, bool success) const;

 private:
  std::string* bytes_ = nullptr;
  std::ostream* stream_ = nullptr;
  Decoder decode_;
  // Reads the body, or (`null`) takes the JSON literal null.
  std::function<base::Error(std::string_view body, bool null)> read_;
};

// A failure status whose body the caller's error value could not take.
class ErrorResponse : public base::ErrorValue {
 public:
  ErrorResponse(int status_code, std::string message)
      : StatusCode(status_code), Body(std::move(message)) {}
  // "Error response from server. Status code: <code>; message: <body>".
  std::string Message() const override;
  std::string TypeName() const override { return "*rest.ErrorResponse"; }
  // The record form: {"StatusCode": <code>, "Message": <body>}.
  base::Json ToJSON() const;

  int StatusCode;
  std::string Body;  // the whole response body as text, the error's message part
};

// "empty response body": a 2xx reply without a body for a decoded result.
const base::Error& ErrEmptyResponseBody();

// What came back: the status and the headers. The body has gone to the destinations.
struct Response {
  int StatusCode = 0;
  rest::Header Header;
};

// The platform HTTP client: where the REST client sends (through platform/transport.h). It follows
// up to ten redirects, never from https to http, and drops credentials (Authorization,
// Refresh_token, X-Github-Token, cookies) on a redirect to another origin.
struct HTTPClient {
  // The limit of one whole exchange, redirects and the reply body included; zero is none.
  std::chrono::milliseconds Timeout{0};
  // A certificate (PEM) to trust in place of the system's, as test services present; "" for
  // the system's own.
  std::string CACertificatePEM;
  // The largest reply body taken, a whole number of MiB; zero: the transport's own 512 MiB.
  std::size_t MaxReplyBody = 0;
  // Connections kept open between the exchanges of this client (the pages of a listing go over
  // one); none kept when absent.
  std::shared_ptr<platform::ConnectionCache> Connections;
  // The run's proxies and the limits on a peer (platform/transport.h).
  platform::TransportSettings Transport;
};

class Client {
 public:
  // Absent: the platform's default client, without an overall time limit.
  std::shared_ptr<HTTPClient> HTTP;
  // Added to every request that lacks the header or has it empty.
  rest::Header DefaultHeader;

  // Sends `r`. The response is absent when building or sending failed. A failure status whose
  // non-empty body decodes into `errorValue` returns no error: the caller finds `errorValue`
  // filled. `while_waiting`, when set, is done once on this thread while the reply is awaited,
  // or before Do returns when no wait came (the exchange's `while_waiting`, platform/transport.h).
  base::Result<std::optional<Response>> Do(const Request& r, const Destination& result = {},
                                           const Destination& errorValue = {},
                                           std::function<void()> while_waiting = {}) const;
};

Client NewClient();

// A reply as it came: status, headers and the whole body.
struct RawReply {
  int StatusCode = 0;
  rest::Header Header;
  std::string Body;
};

// Sends `r` exactly as built, with neither default headers nor decoding, through `http` (absent:
// no time limit). For the one request that must not carry an Accept (the workspace template
// upload). Header refusal and the redirect rule are those of `Client::Do`.
base::Result<RawReply> SendAsBuilt(const Request& r, const HTTPClient* http);

// Writes every backslash as two and every double quote as backslash and quote.
std::string EscapeQuotes(std::string_view text);

}  // namespace runtime::common::rest
