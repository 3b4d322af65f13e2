/*
 * Collects the pieces of a REST request and turns them into the method, URL, headers and body that
 * go on the wire. The chained setters just store values; the work and its errors come in Build,
 * which merges the query into the URL, copies the headers and then lets BuildBody pick one body
 * form. Files win over form values, and form values over a body set directly. Build leaves the
 * stored members as they are, but file contents and body streams are shared with the caller and
 * are used up by reading.
 */
#include <fstream>
#include <sstream>

#include "base/process/random.h"
#include "base/strings/encoding.h"
#include "platform/transport.h"
#include "platform/url.h"
#include "runtime/common/rest/rest.h"

namespace runtime::common::rest {
namespace {

// Form decoding of one query component; false when a percent escape is malformed.
bool FormUnescape(std::string_view text, std::string& out) {
  return base::PercentDecode(text, out, /*plus_as_space=*/true);
}

// The query of a URL read as values; pairs that do not decode are left out.
void ParseQuery(std::string_view query, platform::Values& values) {
  // Splits at "&" and then at the first "=": "a=1&&b&a=2" gives a the values "1" and "2" and b one
  // empty value, while "a=b=c" gives a the value "b=c". Empty pairs and pairs holding ";" are
  // skipped.
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty() || pair.find(';') != std::string_view::npos) continue;
    const size_t eq = pair.find('=');
    std::string name, value;
    if (!FormUnescape(pair.substr(0, eq), name)) continue;
    if (eq != std::string_view::npos && !FormUnescape(pair.substr(eq + 1), value)) continue;
    values[name].push_back(std::move(value));
  }
}

// Thirty random bytes become 60 hex digits. The part contents are not searched for the boundary,
// so its randomness is what keeps it from occurring in them.
std::string RandomBoundary() {
  unsigned char bytes[30];
  base::RandomBytes(bytes, sizeof bytes);
  return base::HexEncode(bytes, sizeof bytes);
}

base::Result<std::string> ReadAll(std::istream& in) {
  std::ostringstream buffer;
  // An empty stream gives an empty string: inserting nothing marks `buffer` as failed, not `in`,
  // and that state is not looked at.
  buffer << in.rdbuf();
  if (in.bad()) return base::Error::New("read error");
  return buffer.str();
}

}  // namespace

void Header::Add(std::string_view name, std::string value) {
  entries_[platform::CanonicalHeaderKey(name)].push_back(std::move(value));
}

void Header::Set(std::string_view name, std::string value) {
  entries_[platform::CanonicalHeaderKey(name)] = {std::move(value)};
}

void Header::Del(std::string_view name) { entries_.erase(platform::CanonicalHeaderKey(name)); }

// The pointer leads into the map and holds until the entry is deleted or the Header goes away.
// Null means that the name has no entry, which Get cannot tell from an empty first value.
const std::vector<std::string>* Header::Values(std::string_view name) const {
  auto it = entries_.find(platform::CanonicalHeaderKey(name));
  return it == entries_.end() ? nullptr : &it->second;
}

std::string Header::Get(std::string_view name) const {
  const auto* values = Values(name);
  return values == nullptr || values->empty() ? std::string() : values->front();
}

std::string EscapeQuotes(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

Request::Request(std::string raw_url) : raw_url_(std::move(raw_url)) {}

// The method stays empty here, and Build sends an empty method as GET.
Request NewRequest(std::string raw_url) { return Request(std::move(raw_url)); }
Request GetRequest(std::string raw_url) { return Request(std::move(raw_url)).Method("GET"); }
Request PostRequest(std::string raw_url) { return Request(std::move(raw_url)).Method("POST"); }

Request& Request::Method(std::string method) {
  method_ = std::move(method);
  return *this;
}
Request& Request::Add(std::string_view name, std::string value) {
  header_.Add(name, std::move(value));
  return *this;
}
Request& Request::Set(std::string_view name, std::string value) {
  header_.Set(name, std::move(value));
  return *this;
}
Request& Request::Query(const std::string& name, std::string value) {
  query_params_[name].push_back(std::move(value));
  return *this;
}
Request& Request::Field(const std::string& name, std::string value) {
  form_params_[name].push_back(std::move(value));
  return *this;
}
Request& Request::File(const std::string& field_name, rest::File file) {
  files_[field_name].push_back(std::move(file));
  return *this;
}
Request& Request::Body(std::string bytes) {
  body_ = std::move(bytes);
  return *this;
}
Request& Request::Body(std::shared_ptr<std::istream> stream) {
  body_ = std::move(stream);
  return *this;
}
// The function is stored, not called; BuildBody calls it on each build, and its failure surfaces
// there.
Request& Request::EncodedBody(std::function<base::Result<std::string>()> encode) {
  body_ = std::move(encode);
  return *this;
}

base::Result<std::string> Request::BuildURL() const {
  // With nothing to add, the URL goes out exactly as given. Once there is something to merge, its
  // query is decoded and encoded anew, and pairs that ParseQuery skips are lost.
  if (raw_url_.empty() || query_params_.empty()) return raw_url_;
  if (auto parts = platform::SplitURL(raw_url_); !parts.ok()) return parts.error();
  // The fragment is cut off before the search for "?", since a "?" behind "#" belongs to the
  // fragment. A URL ending in "p?a=1#top" with a=2 added ends in "p?a=1&a=2#top".
  const size_t hash = raw_url_.find('#');
  const std::string fragment = hash == std::string::npos ? "" : raw_url_.substr(hash);
  std::string rest = raw_url_.substr(0, hash);
  const size_t question = rest.find('?');
  platform::Values merged;
  if (question != std::string::npos) {
    // Parsing has to come before the resize, as the view points into `rest`.
    ParseQuery(std::string_view(rest).substr(question + 1), merged);
    rest.resize(question);
  }
  for (const auto& [name, list] : query_params_) {
    auto& target = merged[name];
    target.insert(target.end(), list.begin(), list.end());
  }
  return rest + "?" + platform::EncodeValues(merged) + fragment;
}

// Writes file parts first, then form values. A part carries no line end of its own: the CRLF in
// front of the next boundary closes it, which is why the first boundary goes without one.
base::Error Request::BuildFormMultipart(Built& built) const {
  const std::string boundary = RandomBoundary();
  std::string body;
  bool first = true;
  auto open_part = [&](const std::string& headers) {
    body += first ? "--" : "\r\n--";
    first = false;
    body += boundary;
    body += "\r\n";
    body += headers;
    body += "\r\n";
  };
  base::Error failure;
  for (const auto& [field, files] : files_) {
    for (const rest::File& file : files) {
      // A break leaves just the inner loop; this check stops the later fields from adding parts
      // after a failure.
      if (failure) break;
      // EscapeQuotes leaves line breaks alone, and one inside a name would end the part's header
      // line early, so such names are refused.
      if (platform::HasLineBreakOrNul(field) || platform::HasLineBreakOrNul(file.Name)) {
        failure = base::Error::New("multipart field or file name holds a line break");
        break;
      }
      if (platform::HasLineBreakOrNul(file.Type)) {
        failure = base::Error::New("multipart content type holds a line break");
        break;
      }
      open_part("Content-Disposition: form-data; name=\"" + EscapeQuotes(field) +
                "\"; filename=\"" + EscapeQuotes(file.Name) + "\"\r\nContent-Type: " +
                (file.Type.empty() ? "application/octet-stream" : file.Type) + "\r\n");
      // A file without Content still gets its part, with an empty body.
      if (file.Content) {
        auto content = ReadAll(*file.Content);
        if (!content.ok()) {
          failure = content.error();
          break;
        }
        body += *content;
      }
    }
  }
  for (const auto& [name, values] : form_params_) {
    for (const std::string& value : values) {
      if (failure) break;
      if (platform::HasLineBreakOrNul(name)) {
        failure = base::Error::New("multipart field name holds a line break");
        break;
      }
      open_part("Content-Disposition: form-data; name=\"" + EscapeQuotes(name) + "\"\r\n");
      body += value;
    }
  }
  // Replaces a content type set by the caller, since the receiver needs this very boundary to
  // split the body.
  built.header.Set("Content-Type", "multipart/form-data; boundary=" + boundary);
  body += "\r\n--" + boundary + "--\r\n";
  // The file contents are the request's to release once the body is assembled.
  for (const auto& [field, files] : files_) {
    // Runs before the failure is returned, so file streams are closed on that path too. Streams of
    // other types are left open.
    for (const rest::File& file : files) {
      if (auto* owned = dynamic_cast<std::ifstream*>(file.Content.get())) owned->close();
    }
  }
  if (failure) return failure;
  built.body = std::move(body);
  built.has_body = true;
  return {};
}

base::Error Request::BuildBody(Built& built) const {
  if (!files_.empty()) return BuildFormMultipart(built);
  if (!form_params_.empty()) {
    built.header.Set("Content-Type", "application/x-www-form-urlencoded");
    built.body = platform::EncodeValues(form_params_);
    built.has_body = true;
    return {};
  }
  if (const auto* bytes = std::get_if<std::string>(&body_)) {
    // Copied, not moved, so the request can be built again. An empty string still counts as a
    // body, unlike a body that was not set.
    built.body = *bytes;
    built.has_body = true;
  } else if (const auto* stream = std::get_if<std::shared_ptr<std::istream>>(&body_)) {
    built.stream = *stream;
    // A null stream leaves the request without a body.
    built.has_body = *stream != nullptr;
  } else if (const auto* encode = std::get_if<std::function<base::Result<std::string>()>>(&body_)) {
    auto text = (*encode)();
    if (!text.ok()) return base::Error::New("Invalid JSON request: " + text.error().Message());
    built.body = std::move(*text);
    built.has_body = true;
  }
  return {};
}

base::Result<Request::Built> Request::Build() const {
  Built built;
  built.method = method_.empty() ? "GET" : method_;
  auto url = BuildURL();
  if (!url.ok()) return url.error();
  built.url = std::move(*url);
  // Has to precede BuildBody, which sets the content type of a form over the copied headers.
  built.header = header_;
  if (base::Error e = BuildBody(built)) return e;
  return built;
}

}  // namespace runtime::common::rest
