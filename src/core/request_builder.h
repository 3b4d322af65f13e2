#pragma once
// One typed request under construction: method, URL, headers, query values, form parts or body,
// compression switch and request context. `Build` turns it into the HTTP request that
// BaseService::Request sends.
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors/result.h"
#include "base/records/record.h"
#include "core/http.h"
#include "core/utils.h"

namespace core {

// A parsed URL; the path is kept in its escaped (wire) form.
struct URL {
  std::string Scheme;
  std::string Authority;  // user information, host and port
  std::string Path;       // escaped
  std::string RawQuery;
  std::string Fragment;
  std::string String() const;
};

base::Result<URL> ParseURL(std::string_view text);
// A value as one path segment: everything but letters, digits and "-._~$&+:=@" percent-encoded
// with upper-case hex, and the dot segments "." and ".." as %2E and %2E%2E.
std::string PathSegmentEscape(std::string_view value);

// A file opened for a form part: its path names the part when no file name is given.
struct OpenFile {
  std::string Path;
  std::shared_ptr<std::istream> Stream;
};

// A value to write as JSON (under a JSON content type).
struct JSONValue {
  std::function<base::Result<std::string>()> Encode;
  template <base::JsonEncodable T>
  static JSONValue Of(T value) {
    return JSONValue{[value = std::move(value)] { return base::EncodeJson(value); }};
  }
};

using FormContents = std::variant<std::string, const std::string*, std::shared_ptr<std::istream>,
                                  OpenFile, JSONValue>;

struct FormData {
  std::string fileName;
  std::string contentType;
  FormContents contents;
};

class RequestBuilder {
 public:
  RequestBuilder() = default;
  explicit RequestBuilder(std::string method) : Method(std::move(method)) {}

  RequestBuilder& WithContext(std::stop_token context);
  // Appends "/" and each non-empty segment, and "/" and the parameter of the same position
  // escaped as one segment. Failures leave URL as it was.
  base::Error ConstructHTTPURL(std::string_view service_url,
                               const std::vector<std::string>& segments,
                               const std::vector<std::string>* parameters = nullptr);
  // Replaces every "{name}" of the path by the value escaped as one segment.
  base::Error ResolveRequestURL(std::string_view service_url, std::string path,
                                const std::map<std::string, std::string>& parameters);
  RequestBuilder& AddQuery(const std::string& name, std::string value);
  template <class L>
  base::Error AddQuerySlice(const std::string& name, const L& list) {
    auto texts = ConvertSlice(list);
    if (!texts.ok()) return texts.error();
    std::string joined;
    for (size_t i = 0; i < texts->size(); ++i) joined += (i > 0 ? "," : "") + (*texts)[i];
    Query[name].push_back(std::move(joined));
    return {};
  }
  // Sets the header to this one value; the name is kept exactly as given.
  RequestBuilder& AddHeader(const std::string& name, std::string value);
  RequestBuilder& AddFormData(const std::string& field_name, std::string file_name,
                              std::string content_type, FormContents contents);
  // The value's JSON with "<", ">" and "&" escaped and a line break after it.
  template <base::JsonEncodable T>
  base::Error SetBodyContentJSON(const T& value) {
    auto json = base::EncodeJson(value);
    if (!json.ok()) return json.error();
    SetBodyBytes(*json + "\n");
    return {};
  }
  // The first content present: JSON, JSON-patch (both encoded as SetBodyContentJSON does), then
  // a text or a stream. Nothing present: "No body content provided".
  base::Error SetBodyContent(std::string_view content_type, const JSONValue* json,
                             const JSONValue* json_patch, const FormContents* non_json);
  RequestBuilder& SetBodyContentString(std::string text);
  RequestBuilder& SetBodyContentStream(std::shared_ptr<std::istream> stream);
  base::Result<HTTPRequest> Build();

  std::string Method;
  std::optional<core::URL> URL;
  core::Header Header;
  std::shared_ptr<std::istream> Body;
  std::map<std::string, std::vector<std::string>> Query;
  std::map<std::string, std::vector<FormData>> Form;
  bool EnableGzipCompression = false;

 private:
  void SetBodyBytes(std::string bytes);
  base::Error BuildMultipart();
  base::Error BuildURLEncodedForm();

  std::stop_token ctx_;
};

}  // namespace core
