#pragma once
// Text templates: the help texts and the catalogue messages are templates over a small dynamic
// value that the caller builds.
//
// The language: literal text; actions in double braces: `{{.}}`, `{{.Name}}`, `{{.A.B}}`, a
// double-quoted string literal (`{{ "\t" }}`), and the blocks `{{if X}}`, `{{with X}}` and
// `{{range X}}`, each with an optional `{{else}}`, closed by `{{end}}`. A pipeline X is `.` or a
// field path. Within one rendering a value is written verbatim and never parsed again, so a
// rendered text may hold braces that a later template parses.
//
// Truth: absent, false, 0, the empty text, the empty list and the empty map are false; everything
// else is true. A map key that does not exist prints "<no value>".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/errors/result.h"

namespace base {

class TemplateData {
 public:
  using List = std::vector<TemplateData>;
  using Map = std::map<std::string, TemplateData, std::less<>>;
  enum class Kind { kAbsent, kText, kInteger, kNumber, kBool, kList, kMap };

  TemplateData() = default;                                           // absent
  TemplateData(std::string text) : value_(std::move(text)) {}         // implicit by design
  TemplateData(std::string_view text) : value_(std::string(text)) {}  // implicit
  TemplateData(const char* text) : value_(std::string(text)) {}       // implicit
  TemplateData(bool flag) : value_(flag) {}                           // implicit
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  TemplateData(I number) : value_(static_cast<std::int64_t>(number)) {}  // implicit
  TemplateData(double number) : value_(number) {}                        // implicit
  TemplateData(List list) : value_(std::move(list)) {}                   // implicit
  TemplateData(Map map) : value_(std::move(map)) {}                      // implicit

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool IsAbsent() const { return kind() == Kind::kAbsent; }
  // Accessors for the kind at hand; the wrong kind gives an empty value.
  const std::string& text() const;
  std::int64_t integer() const;
  double number() const;
  bool flag() const;
  const List& list() const;
  const Map& map() const;

  // The truth of the value in an `if`, `with` or `range`.
  bool Truthy() const;
  // The value as a rendering writes it.
  std::string Print() const;

  bool operator==(const TemplateData&) const = default;

 private:
  std::variant<std::monostate, std::string, std::int64_t, double, bool, List, Map> value_;
};

// A parsed template: parse once, render many times. Copies share the parsed form.
class Template {
 public:
  Template() = default;  // renders the empty text

  // Parse errors name the line and the fault, e.g. `template: 1: unexpected {{end}}`.
  static Result<Template> Parse(std::string_view source);

  // Renders against `data` (the value of `.` at the top). Fails only where the data does not fit
  // the template (a field of a text, a range over a number, ...).
  Result<std::string> Render(const TemplateData& data = {}) const;

  const std::string& Source() const { return source_; }

  struct Node;

 private:
  std::string source_;
  std::shared_ptr<const std::vector<Node>> nodes_;
};

// Parses and renders in one step.
Result<std::string> RenderTemplate(std::string_view source, const TemplateData& data = {});

}  // namespace base
