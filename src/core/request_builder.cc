/*
 * Turns a service URL, path parts, query values, headers and either form parts or a body into one
 * HTTP request. The setters gather these in the builder's fields, escaping paths and encoding JSON
 * as they go; Build then turns form parts into the body, compresses it if asked, checks URL and
 * method, and merges the query. A URL has to be in place before Build, and form parts replace a
 * body set earlier. Failures travel back as base::Error values, and both URL setters assign only
 * once everything has succeeded.
 */
#include "core/request_builder.h"

#include <sstream>

#include "base/process/random.h"
#include "base/strings/encoding.h"
#include "core/gzip.h"
#include "platform/url.h"
#include "platform/wire.h"

namespace core {
namespace {

// What a URL path carries as it is: the unreserved characters, the sub-delimiters, ":", "@"
// and the separator "/".
bool KeptInPath(unsigned char c) {
  return base::IsURLUnreserved(c) ||
         std::string_view("!$&'()*+,;=:@/").find(c) != std::string_view::npos;
}
// The same for a path already escaped: its escapes stay as they are.
bool KeptInEscapedPath(unsigned char c) { return c == '%' || KeptInPath(c); }
// What one path segment carries as it is; "/", "?", "#", "%", ";" and "," are escaped.
bool KeptInSegment(unsigned char c) {
  return base::IsURLUnreserved(c) || std::string_view("$&+:=@").find(c) != std::string_view::npos;
}

constexpr char kUnknownContent[] = "Error: unable to determine the type of 'content' provided";

// The query of a URL as names and values; pairs that do not decode are left out.
platform::Values ParseQuery(std::string_view query) {
  platform::Values values;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    // Drops the pair just taken; without a further "&" the rest becomes empty and the loop ends.
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    // Without "=" the whole pair is the name and the value stays empty; only the first "=" splits,
    // so "a=b=c" gives "a" and "b=c".
    const size_t eq = pair.find('=');
    std::string name, value;
    if (!base::PercentDecode(pair.substr(0, eq), name, true)) continue;
    if (eq != std::string_view::npos && !base::PercentDecode(pair.substr(eq + 1), value, true)) {
      continue;
    }
    values[name].push_back(std::move(value));
  }
  return values;
}

// A name inside a quoted part header: backslash and double quote escaped.
std::string Quoted(std::string_view name) {
  // The name quo"te comes out as "quo\"te" with its outer quotes. Line breaks are not handled
  // here; BuildMultipart refuses them before it calls this.
  std::string out = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// "/tmp/dir/t.tar" gives "t.tar". A path ending in "/" gives an empty name, and the part is then
// written without a filename.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Thirty random bytes give 60 hex digits, within the 70 characters MIME allows for a boundary and
// with none that need quoting in the header. The parts are not searched for it; uniqueness rests
// on its 240 random bits.
std::string NewBoundary() {
  unsigned char bytes[30];
  base::RandomBytes(bytes, sizeof bytes);
  return base::HexEncode(bytes, sizeof bytes);
}

// Appends only after the whole stream was read, so a failing source adds nothing to the output.
// The stream is consumed in place.
base::Error CopyStream(std::istream& in, std::string& out) {
  auto read = ReadAll(in);
  if (!read.ok()) return read.error();
  out += *read;
  return {};
}

}  // namespace

std::string PathSegmentEscape(std::string_view value) {
  // The dot segments would move the request up or nowhere once the URL is resolved.
  if (value == ".") return "%2E";
  if (value == "..") return "%2E%2E";
  // "a/b" becomes "a%2Fb", so a value cannot add a path level. A percent sign is escaped too, so a
  // value is not taken as already escaped.
  return base::PercentEncode(value, KeptInSegment);
}

base::Result<URL> ParseURL(std::string_view text) {
  auto parts = platform::SplitURL(text);
  if (!parts.ok()) return parts.error();
  URL url;
  url.Scheme = std::string(parts->scheme);
  url.Authority = std::string(parts->authority);
  // Percent signs are kept because the text may already hold escapes: "/a b/%41" becomes
  // "/a%20b/%41", not "/a%20b/%2541". The other components are copied as they are.
  url.Path = base::PercentEncode(parts->path, KeptInEscapedPath);
  url.RawQuery = std::string(parts->query);
  url.Fragment = std::string(parts->fragment);
  return url;
}

std::string URL::String() const {
  std::string out;
  if (!Scheme.empty()) out += Scheme + ":";
  // A scheme brings "//" even with an empty authority, while a relative path, with neither, is
  // written bare.
  if (!Scheme.empty() || !Authority.empty()) out += "//" + Authority;
  out += Path;
  if (!RawQuery.empty()) out += "?" + RawQuery;
  if (!Fragment.empty()) out += "#" + Fragment;
  return out;
}

// The token is only stored; Build copies it into the request and does not look at it.
RequestBuilder& RequestBuilder::WithContext(std::stop_token context) {
  ctx_ = std::move(context);
  return *this;
}

base::Error RequestBuilder::ConstructHTTPURL(std::string_view service_url,
                                             const std::vector<std::string>& segments,
                                             const std::vector<std::string>* parameters) {
  if (service_url.empty()) return base::Error::New("service URL is empty");
  auto parsed = ParseURL(service_url);
  if (!parsed.ok()) {
    return base::Error::New("error parsing service URL: " + parsed.error().Message());
  }
  // The loop follows the segments, so a parameter needs a segment at its position, an empty one if
  // nothing should stand before it: {"", "x"} with {"p"} gives "/p/x".
  for (size_t i = 0; i < segments.size(); ++i) {
    if (!segments[i].empty()) parsed->Path += "/" + base::PercentEncode(segments[i], KeptInPath);
    if (parameters != nullptr && i < parameters->size()) {
      const std::string& parameter = (*parameters)[i];
      // Skipping an empty parameter would address another resource: {"a", "b"} with {"x", ""}
      // would end up as "/a/x/b".
      if (parameter.empty()) {
        return base::Error::New("path parameter '[" + std::to_string(i) + "]' is empty");
      }
      parsed->Path += "/" + PathSegmentEscape(parameter);
    }
  }
  // Assigned last, after each check has passed; until here only the local copy was extended.
  URL = std::move(*parsed);
  return {};
}

base::Error RequestBuilder::ResolveRequestURL(
    std::string_view service_url, std::string path,
    const std::map<std::string, std::string>& parameters) {
  if (service_url.empty()) return base::Error::New("service URL is empty");
  std::string joined(service_url);
  // With an empty path the parameters are not looked at, so empty values go unreported.
  if (!path.empty()) {
    for (const auto& [name, value] : parameters) {
      if (value.empty()) return base::Error::New("path parameter '" + name + "' is empty");
      const std::string token = "{" + name + "}";
      const std::string escaped = PathSegmentEscape(value);
      // The search goes on behind the inserted text. Escaping turns braces into %7B and %7D, so a
      // value cannot form a placeholder that a later round would fill.
      for (size_t at = path.find(token); at != std::string::npos;
           at = path.find(token, at + escaped.size())) {
        path.replace(at, token.size(), escaped);
      }
    }
    if (joined.ends_with('/') && path.starts_with('/')) {
      path.erase(0, 1);
    } else if (!joined.ends_with('/') && !path.starts_with('/')) {
      joined += '/';
    }
    joined += path;
  }
  // Parsing the joined text does not escape the values twice, since ParseURL keeps existing
  // percent signs.
  auto parsed = ParseURL(joined);
  if (!parsed.ok()) {
    return base::Error::New("error parsing service URL: " + parsed.error().Message());
  }
  URL = std::move(*parsed);
  return {};
}

// Values of one name pile up in call order, whereas AddHeader overwrites.
RequestBuilder& RequestBuilder::AddQuery(const std::string& name, std::string value) {
  Query[name].push_back(std::move(value));
  return *this;
}

RequestBuilder& RequestBuilder::AddHeader(const std::string& name, std::string value) {
  Header[name] = {std::move(value)};
  return *this;
}

RequestBuilder& RequestBuilder::AddFormData(const std::string& field_name, std::string file_name,
                                            std::string content_type, FormContents contents) {
  // The name has to be taken from the path before the contents are moved into the part.
  if (file_name.empty()) {
    if (const auto* file = std::get_if<OpenFile>(&contents)) file_name = BaseName(file->Path);
  }
  Form[field_name].push_back(
      FormData{std::move(file_name), std::move(content_type), std::move(contents)});
  return *this;
}

RequestBuilder& RequestBuilder::SetBodyContentString(std::string text) {
  SetBodyBytes(std::move(text));
  return *this;
}

// The stream is shared and not read here, so the caller must not read from it before the request
// is sent.
RequestBuilder& RequestBuilder::SetBodyContentStream(std::shared_ptr<std::istream> stream) {
  Body = std::move(stream);
  return *this;
}

base::Error RequestBuilder::SetBodyContent(std::string_view /*content_type*/, const JSONValue* json,
                                           const JSONValue* json_patch,
                                           const FormContents* non_json) {
  // The first pointer that is set decides: if its encoding fails, the error is returned and the
  // later contents are not tried.
  for (const JSONValue* value : {json, json_patch}) {
    if (value == nullptr) continue;
    if (!value->Encode) return base::Error::New("No body content provided");
    auto text = value->Encode();
    if (!text.ok()) return text.error();
    SetBodyBytes(*text + "\n");
    return {};
  }
  if (non_json == nullptr) return base::Error::New("No body content provided");
  // An empty text is still content and gives a body of no bytes. Texts are copied, streams are
  // shared; a null reference or stream falls through to the error.
  if (const auto* text = std::get_if<std::string>(non_json)) {
    SetBodyBytes(*text);
  } else if (const auto* ref = std::get_if<const std::string*>(non_json); ref && *ref) {
    SetBodyBytes(**ref);
  } else if (const auto* stream = std::get_if<std::shared_ptr<std::istream>>(non_json);
             stream && *stream) {
    Body = *stream;
  } else if (const auto* file = std::get_if<OpenFile>(non_json); file && file->Stream) {
    Body = file->Stream;
  } else {
    return base::Error::New("Invalid type for non-JSON body content: " +
                            std::string(std::holds_alternative<JSONValue>(*non_json)
                                            ? "a value to encode as JSON"
                                            : "an absent reference"));
  }
  return {};
}

void RequestBuilder::SetBodyBytes(std::string bytes) {
  Body = std::make_shared<std::istringstream>(std::move(bytes));
}

base::Error RequestBuilder::BuildURLEncodedForm() {
  platform::Values values;
  for (const auto& [field, parts] : Form) {
    for (const FormData& part : parts) {
      // Stays null for streams, files, JSON values and null references, which are then refused by
      // field name.
      const std::string* text = std::get_if<std::string>(&part.contents);
      if (const auto* ref = std::get_if<const std::string*>(&part.contents)) text = *ref;
      if (text == nullptr) {
        return base::Error::New("a form-encoded body takes only texts: field '" + field + "'");
      }
      values[field].push_back(*text);
    }
  }
  SetBodyBytes(platform::EncodeValues(values));
  return {};
}

// Assembles the whole body in memory, streams included. Body and Content-Type are set at the very
// end, so a part that fails leaves both as they were.
base::Error RequestBuilder::BuildMultipart() {
  const std::string boundary = NewBoundary();
  std::string body;
  for (const auto& [field, parts] : Form) {
    for (const FormData& part : parts) {
      // Checked before the part is written: a line break in one of these would end its header line
      // and start another.
      if (platform::HasLineBreakOrNul(field) || platform::HasLineBreakOrNul(part.fileName) ||
          platform::HasLineBreakOrNul(part.contentType)) {
        return base::Error::New(
            "multipart field name, file name or content type holds a line "
            "break");
      }
      // The line break before a delimiter belongs to the delimiter, not to the contents, so a part
      // "v" ends right after the "v". The first delimiter has none.
      body += body.empty() ? "--" : "\r\n--";
      body += boundary + "\r\nContent-Disposition: form-data; name=" + Quoted(field);
      if (!part.fileName.empty()) body += "; filename=" + Quoted(part.fileName);
      body += "\r\n";
      if (!part.contentType.empty()) body += "Content-Type: " + part.contentType + "\r\n";
      body += "\r\n";
      const FormContents& c = part.contents;
      // Streams and files are tried before the JSON types, so a file sent as JSON is copied byte
      // for byte, not encoded again.
      if (const auto* stream = std::get_if<std::shared_ptr<std::istream>>(&c)) {
        if (!*stream) return base::Error::New(kUnknownContent);
        if (base::Error e = CopyStream(**stream, body)) return e;
      } else if (const auto* file = std::get_if<OpenFile>(&c)) {
        if (!file->Stream) return base::Error::New(kUnknownContent);
        if (base::Error e = CopyStream(*file->Stream, body)) return e;
      } else if (IsJSONMimeType(part.contentType) || IsJSONPatchMimeType(part.contentType)) {
        // Under a JSON type even a plain text is encoded: v goes out as "v" in quotes, followed by
        // a line break.
        base::Result<std::string> json;
        if (const auto* value = std::get_if<JSONValue>(&c); value && value->Encode) {
          json = value->Encode();
        } else if (const auto* text = std::get_if<std::string>(&c)) {
          json = base::EncodeJson(*text);
        } else if (const auto* ref = std::get_if<const std::string*>(&c); ref && *ref) {
          json = base::EncodeJson(**ref);
        } else {
          return base::Error::New(kUnknownContent);
        }
        if (!json.ok()) return json.error();
        body += *json + "\n";
      } else if (const auto* text = std::get_if<std::string>(&c)) {
        body += *text;
      } else if (const auto* ref = std::get_if<const std::string*>(&c); ref && *ref) {
        body += **ref;
      } else {
        return base::Error::New(kUnknownContent);
      }
    }
  }
  // The body is still empty if the form's fields hold no parts; then it consists of the closing
  // delimiter alone.
  body += (body.empty() ? "--" : "\r\n--") + boundary + "--\r\n";
  SetBodyBytes(std::move(body));
  // Replaces a Content-Type given earlier, because the receiver needs this very boundary to split
  // the body.
  Header["Content-Type"] = {"multipart/form-data; boundary=" + boundary};
  return {};
}

// Works on the builder's own Body and Header, so a form or compression step shows there even if a
// later check fails.
base::Result<HTTPRequest> RequestBuilder::Build() {
  if (!Form.empty()) {
    auto it = Header.find("Content-Type");
    // The comparison is exact; with another value, or none, the form becomes multipart.
    const bool urlencoded = it != Header.end() && !it->second.empty() &&
                            it->second.front() == "application/x-www-form-urlencoded";
    if (base::Error e = urlencoded ? BuildURLEncodedForm() : BuildMultipart()) return e;
  }
  // Comes after the form step so that form bodies are compressed too. A header already naming gzip
  // means the body is taken as compressed.
  if (Body && EnableGzipCompression) {
    auto it = Header.find("Content-Encoding");
    const bool gzipped = it != Header.end() && SliceContains(it->second, "gzip");
    if (!gzipped) {
      Body = NewGzipCompressionReader(std::move(Body));
      // Appended, because Content-Encoding lists codings in the order they were applied.
      Header["Content-Encoding"].push_back("gzip");
    }
  }
  if (!URL) return base::Error::New("the request has no URL");
  // The method must be a bare token, since a space or line break in it would change the request
  // line.
  if (!platform::IsHTTPToken(Method)) {
    return base::Error::New("invalid method \"" + Method + "\"");
  }
  // A copy, so the merged query does not flow back into the builder. The type is qualified because
  // the member URL hides its name here.
  core::URL url = *URL;
  platform::Values query = ParseQuery(url.RawQuery);
  // Under a shared name, the values from the URL come before the added ones.
  for (const auto& [name, values] : Query) {
    for (const std::string& value : values) query[name].push_back(value);
  }
  url.RawQuery = platform::EncodeValues(query);
  HTTPRequest request;
  request.Method = Method;
  request.URL = url.String();
  request.Header = Header;
  // Request and builder share one stream, so reading the body through either advances both.
  request.Body = Body;
  request.Context = ctx_;
  return request;
}

}  // namespace core
