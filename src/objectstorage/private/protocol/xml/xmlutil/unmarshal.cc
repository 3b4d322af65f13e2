#include "objectstorage/private/protocol/xml/xmlutil/unmarshal.h"

#include <pugixml.hpp>

#include "base/format/format.h"
#include "base/strings/bounded_quote.h"

namespace objectstorage::xmlutil {

namespace {

// Whitespace-only text is kept as written, as the element's text.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

std::string_view LocalName(std::string_view name) {
  size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The element's own text: its text and CDATA children in order, nested elements left out.
std::string OwnText(const pugi::xml_node& element) {
  std::string text;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
      text += child.value();
  }
  return text;
}

struct Parsed {
  pugi::xml_parse_status status = pugi::status_ok;
  std::string failure;  // for a status other than ok or no element
};

Parsed Parse(pugi::xml_document& doc, std::string_view bytes) {
  pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), kParseOptions);
  if (result.status == pugi::status_ok || result.status == pugi::status_no_document_element) {
    return {result.status, ""};
  }
  // The reader stops once the root element has ended: a fault after it does not count. When the
  // text before the markup the fault lies in holds a whole document, that is the document.
  size_t markup = bytes.substr(0, static_cast<size_t>(result.offset) + 1).rfind('<');
  if (markup != std::string_view::npos && markup > 0) {
    pugi::xml_document whole;
    if (whole.load_buffer(bytes.data(), markup, kParseOptions).status == pugi::status_ok) {
      doc.reset(whole);
      return {pugi::status_ok, ""};
    }
  }
  return {result.status,
          base::Sprintf("XML syntax error at byte %d: %s", static_cast<std::int64_t>(result.offset),
                        std::string(result.description()))};
}

}  // namespace

arvexerr::Err UnmarshalXMLError(const XMLRecord& v, sdkio::Reader& stream) {
  sdkio::ReadAllResult read = sdkio::ReadAll(stream);
  auto fail = [&](arvexerr::Err cause) -> arvexerr::Err {
    return arvexerr::NewUnmarshalError(std::move(cause), "failed to unmarshal error message",
                                       *read);
  };
  if (!read.ok()) return fail(read.error());

  pugi::xml_document doc;
  Parsed parsed = Parse(doc, *read);
  if (parsed.status == pugi::status_no_document_element) return nullptr;
  if (parsed.status != pugi::status_ok) return fail(arvexerr::NewPlain(parsed.failure));

  pugi::xml_node root = doc.document_element();
  std::string_view name = LocalName(root.name());
  if (!v.root.empty() && name != v.root) {
    return fail(arvexerr::NewPlain("the root element is " + base::QuoteBounded(name, "<", ">") +
                                   ", not <" + std::string(v.root) + ">"));
  }
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view child_name = LocalName(child.name());
    for (const XMLField& field : v.fields) {
      if (field.element == child_name) *field.member = OwnText(child);
    }
  }
  return nullptr;
}

}  // namespace objectstorage::xmlutil
