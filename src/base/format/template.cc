/*
 * Parses a text with {{...}} actions into a tree of nodes and renders that tree against a
 * TemplateData value. Parser cuts the source into plain text and actions, Tokenize and ReadOperand
 * turn the inside of an action into an operand, and if, with and range become nodes holding child
 * lists of their own. Rendering walks the tree with a current value, called dot, which with and
 * range replace for their bodies. A failure at either stage comes back as an Error that names a
 * line, without partial output. The accessors at the top decide how a value is read, judged true
 * or false, and printed.
 */
#include "base/format/template.h"

#include "base/format/format.h"
#include "base/memory/no_destructor.h"
#include "base/strings/utf8.h"

namespace base {

// ---------------------------------------------------------------------------------------------
// Values

namespace {
// Function-local, so that start-up code of other files may render before this file's globals
// would exist.
const std::string& EmptyText() {
  // Gives text() something to refer to when the value holds another kind, so its reference stays
  // valid for the rest of the program.
  static const NoDestructor<std::string> text;
  return *text;
}
const TemplateData::List& EmptyList() {
  static const NoDestructor<TemplateData::List> list;
  return *list;
}
const TemplateData::Map& EmptyMap() {
  static const NoDestructor<TemplateData::Map> map;
  return *map;
}

// An absent value is written differently by depth: "<no value>" when printed on its own, "<nil>"
// inside a list or map.
std::string PrintNested(const TemplateData& value) {
  return value.IsAbsent() ? "<nil>" : value.Print();
}
}  // namespace

// Asking for the wrong kind is not an error: get_if yields null and the caller gets the empty
// text. The other accessors work alike and never convert, so integer() on a value holding the
// number 2.5 returns 0.
const std::string& TemplateData::text() const {
  auto* p = std::get_if<std::string>(&value_);
  return p ? *p : EmptyText();
}
std::int64_t TemplateData::integer() const {
  auto* p = std::get_if<std::int64_t>(&value_);
  return p ? *p : 0;
}
double TemplateData::number() const {
  auto* p = std::get_if<double>(&value_);
  return p ? *p : 0;
}
bool TemplateData::flag() const {
  auto* p = std::get_if<bool>(&value_);
  return p ? *p : false;
}
const TemplateData::List& TemplateData::list() const {
  auto* p = std::get_if<List>(&value_);
  return p ? *p : EmptyList();
}
const TemplateData::Map& TemplateData::map() const {
  auto* p = std::get_if<Map>(&value_);
  return p ? *p : EmptyMap();
}

// Decides the branch of if and with. A text counts by its length alone, so "0" and "false" are
// true; a list or map is true once it has an entry, whatever that entry is.
bool TemplateData::Truthy() const {
  switch (kind()) {
    case Kind::kAbsent:
      return false;
    case Kind::kText:
      return !text().empty();
    case Kind::kInteger:
      return integer() != 0;
    case Kind::kNumber:
      return number() != 0;
    case Kind::kBool:
      return flag();
    case Kind::kList:
      return !list().empty();
    case Kind::kMap:
      return !map().empty();
  }
  return false;
}

// Recurses through PrintNested for lists and maps. A list of the integer 1 and an absent value
// gives "[1 <nil>]".
std::string TemplateData::Print() const {
  switch (kind()) {
    case Kind::kAbsent:
      return "<no value>";
    case Kind::kText:
      return text();
    case Kind::kInteger:
      return std::to_string(integer());
    case Kind::kNumber:
      return FloatText(number());
    case Kind::kBool:
      return flag() ? "true" : "false";
    case Kind::kList: {
      std::string out = "[";
      for (const auto& item : list()) {
        if (out.size() > 1) out += ' ';
        out += PrintNested(item);
      }
      return out + "]";
    }
    case Kind::kMap: {
      std::string out = "map[";
      bool first = true;
      for (const auto& [key, item] : map()) {
        if (!first) out += ' ';
        first = false;
        out += key + ":" + PrintNested(item);
      }
      return out + "]";
    }
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Parsed form

namespace {
// What an action evaluates: a string literal, or `.` followed by zero or more field names.
struct Operand {
  // Tells which of the two members below counts. When it is false and the path is empty, the
  // operand is the lone dot, the current value itself.
  bool is_literal = false;
  std::string literal;
  std::vector<std::string> path;
};
}  // namespace

// Blocks own their children by value, so the parsed tree has no links back up and is released as a
// whole. A vector may be declared here although Node is still incomplete; this holds since C++17.
struct Template::Node {
  enum class Type { kText, kValue, kIf, kWith, kRange };
  Type type = Type::kText;
  std::string text;  // kText
  Operand operand;   // the others
  std::vector<Node> body;
  // What follows {{else}}; it stays empty when there is none, and rendering it then adds nothing.
  std::vector<Node> otherwise;
  // The line where the action opens, kept for errors while rendering. Text nodes leave it at 1,
  // since rendering them cannot fail.
  int line = 1;
};

namespace {

using Node = Template::Node;

Error ParseError(int line, const std::string& what) {
  return Error::New("template: " + std::to_string(line) + ": " + what);
}

// Bytes from 0x80 up are accepted so that names in UTF-8 pass without being decoded. The parameter
// is unsigned because a plain char may be negative there and would miss that test.
bool IsIdentByte(unsigned char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c >= 0x80;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One action's words: `if`, `else`, `end`, identifiers, `.`-paths and string literals.
struct Token {
  enum class Type { kWord, kPath, kString };
  Type type;
  std::string text;               // kWord, kString (the decoded value)
  std::vector<std::string> path;  // kPath
};

// Splits the inside of an action into tokens.
Result<std::vector<Token>> Tokenize(std::string_view inside, int line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  // Each pass consumes one blank or one whole token, so i always stands at the start of something
  // new here.
  while (i < inside.size()) {
    char c = inside[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '"') {
      std::string value;
      ++i;
      bool closed = false;
      while (i < inside.size()) {
        char d = inside[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A line break inside the quotes leaves the loop with closed still false, and so ends in
        // the "unterminated" error below. A backslash as the very last character does the same.
        if (d == '\n') break;
        if (d != '\\') {
          value += d;
          continue;
        }
        if (i >= inside.size()) break;
        char e = inside[i++];
        switch (e) {
          case 'a':
            value += '\a';
            break;
          case 'b':
            value += '\b';
            break;
          case 'f':
            value += '\f';
            break;
          case 'n':
            value += '\n';
            break;
          case 'r':
            value += '\r';
            break;
          case 't':
            value += '\t';
            break;
          case 'v':
            value += '\v';
            break;
          case '\\':
            value += '\\';
            break;
          case '"':
            value += '"';
            break;
          case 'x':
          case 'u':
          case 'U': {
            std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : 8;
            std::uint32_t cp = 0;
            for (std::size_t k = 0; k < digits; ++k) {
              // Running out of input counts as a bad digit, so a cut-off escape gives the same
              // error as a wrong one.
              int h = i < inside.size() ? HexDigit(inside[i]) : -1;
              if (h < 0) return ParseError(line, "invalid escape in quoted string");
              cp = cp * 16 + static_cast<std::uint32_t>(h);
              ++i;
            }
            if (e == 'x')
              value += static_cast<char>(cp);
            else
              AppendUtf8(value, cp);
            break;
          }
          default:
            return ParseError(line, std::string("invalid escape \\") + e + " in quoted string");
        }
      }
      if (!closed) return ParseError(line, "unterminated quoted string");
      tokens.push_back({Token::Type::kString, std::move(value), {}});
    } else if (c == '`') {
      // Between backquotes nothing is an escape: backslashes and line breaks are kept as they are.
      auto end = inside.find('`', i + 1);
      if (end == std::string_view::npos) return ParseError(line, "unterminated raw quoted string");
      tokens.push_back({Token::Type::kString, std::string(inside.substr(i + 1, end - i - 1)), {}});
      i = end + 1;
    } else if (c == '.') {
      Token token{Token::Type::kPath, {}, {}};
      if (i + 1 < inside.size() && IsIdentByte(static_cast<unsigned char>(inside[i + 1]))) {
        // Each round takes one dot and the name after it, so ".a.b" yields "a" and "b". A dot
        // without a name after it, as in ".a." or ".a..b", leaves i at start and is refused.
        while (i < inside.size() && inside[i] == '.') {
          std::size_t start = ++i;
          while (i < inside.size() && IsIdentByte(static_cast<unsigned char>(inside[i]))) ++i;
          if (i == start)
            return ParseError(line, "bad field name in \"" + std::string(inside) + "\"");
          token.path.emplace_back(inside.substr(start, i - start));
        }
      } else {
        // A dot with no name after it is the current value: the token keeps an empty path.
        ++i;
      }
      tokens.push_back(std::move(token));
    } else if (IsIdentByte(static_cast<unsigned char>(c))) {
      std::size_t start = i;
      while (i < inside.size() && IsIdentByte(static_cast<unsigned char>(inside[i]))) ++i;
      tokens.push_back({Token::Type::kWord, std::string(inside.substr(start, i - start)), {}});
    } else {
      return ParseError(line, std::string("unexpected \"") + c + "\" in action");
    }
    // A string or path must be followed by a blank or the end, so two strings written without a
    // gap are refused. Words are exempt, which lets "if.x" be read as the word and a path.
    if (!tokens.empty() && i < inside.size() && tokens.back().type != Token::Type::kWord &&
        !(inside[i] == ' ' || inside[i] == '\t' || inside[i] == '\n' || inside[i] == '\r')) {
      return ParseError(line, "unexpected \"" + std::string(1, inside[i]) + "\" after operand");
    }
  }
  return tokens;
}

// Reads the single operand of a value action or of a block's head.
Result<Operand> ReadOperand(const std::vector<Token>& tokens, std::size_t first, int line,
                            const std::string& context) {
  // A value action passes 0 as first, a block passes 1 to skip its own word. Exactly one token
  // must remain from there on.
  if (first >= tokens.size()) return ParseError(line, "missing value for " + context);
  const Token& token = tokens[first];
  Operand operand;
  switch (token.type) {
    case Token::Type::kString:
      operand.is_literal = true;
      operand.literal = token.text;
      break;
    case Token::Type::kPath:
      operand.path = token.path;
      break;
    case Token::Type::kWord:
      // No functions exist, so a bare word is an error in either case; the block words only get a
      // message that fits them better.
      if (token.text == "if" || token.text == "with" || token.text == "range" ||
          token.text == "else" || token.text == "end") {
        return ParseError(line, "unexpected {{" + token.text + "}} in " + context);
      }
      return ParseError(line, "function \"" + token.text + "\" not defined");
  }
  if (first + 1 < tokens.size()) return ParseError(line, "too many operands in " + context);
  return operand;
}

// A recursive-descent parser that goes through the source once. Nested ParseList calls share pos_
// and line_, so an inner call leaves them just after its closing action and the outer one goes on
// from there. It only views the source, which must outlive it; the nodes hold copies.
class Parser {
 public:
  explicit Parser(std::string_view source) : source_(source) {}

  Result<std::vector<Node>> ParseAll() {
    std::vector<Node> nodes;
    std::string stop;
    if (Error error = ParseList(nodes, stop); error) return error;
    // At the top level no block is open, so a stop word here has nothing to close.
    if (stop == "end" || stop == "else")
      return ParseError(stop_line_, "unexpected {{" + stop + "}}");
    return nodes;
  }

 private:
  // Parses nodes until the end of the source or an `else`/`end` action, whose word it leaves in
  // `stop`.
  Error ParseList(std::vector<Node>& nodes, std::string& stop) {
    // The caller passes the same string again for the part after {{else}}. Without the reset, a
    // source ending there would still show "else" instead of the empty word that means the end was
    // reached.
    stop.clear();
    while (pos_ < source_.size()) {
      auto open = source_.find("{{", pos_);
      if (open == std::string_view::npos) open = source_.size();
      if (open > pos_) {
        Node text;
        text.type = Node::Type::kText;
        text.text = std::string(source_.substr(pos_, open - pos_));
        nodes.push_back(std::move(text));
        CountLines(pos_, open);
        pos_ = open;
      }
      if (pos_ >= source_.size()) break;
      // Taken before the action's own line breaks are counted, so errors name the line of the
      // opening braces.
      int line = line_;
      auto close = FindClose(pos_ + 2);
      if (close == std::string_view::npos) return ParseError(line, "unclosed action");
      std::string_view inside = source_.substr(pos_ + 2, close - pos_ - 2);
      CountLines(pos_, close + 2);
      pos_ = close + 2;

      auto tokens = Tokenize(inside, line);
      if (!tokens.ok()) return tokens.error();
      if (tokens->empty()) return ParseError(line, "missing value for command");
      const Token& head = tokens->front();
      if (head.type == Token::Type::kWord && (head.text == "end" || head.text == "else")) {
        // This also refuses "{{else if .x}}", which arrives as three tokens.
        if (tokens->size() > 1)
          return ParseError(line, "unexpected operand after {{" + head.text + "}}");
        stop = head.text;
        stop_line_ = line;
        return {};
      }
      if (head.type == Token::Type::kWord &&
          (head.text == "if" || head.text == "with" || head.text == "range")) {
        Node block;
        block.type = head.text == "if"     ? Node::Type::kIf
                     : head.text == "with" ? Node::Type::kWith
                                           : Node::Type::kRange;
        block.line = line;
        auto operand = ReadOperand(*tokens, 1, line, head.text);
        if (!operand.ok()) return operand.error();
        block.operand = std::move(operand).value();
        std::string inner_stop;
        // The inner call consumes everything up to and including the matching {{else}} or {{end}},
        // so blocks inside this one have already been paired when it returns.
        if (Error error = ParseList(block.body, inner_stop); error) return error;
        if (inner_stop == "else") {
          if (Error error = ParseList(block.otherwise, inner_stop); error) return error;
          if (inner_stop == "else")
            return ParseError(stop_line_, "expected {{end}}; found {{else}}");
        }
        // An empty stop word means the source ran out. The error names the line of the block's
        // head, since there is no closing line to name.
        if (inner_stop != "end")
          return ParseError(line, "unexpected EOF: {{" + head.text + "}} has no {{end}}");
        nodes.push_back(std::move(block));
        continue;
      }
      auto operand = ReadOperand(*tokens, 0, line, "command");
      if (!operand.ok()) return operand.error();
      Node value;
      value.type = Node::Type::kValue;
      value.line = line;
      value.operand = std::move(operand).value();
      nodes.push_back(std::move(value));
    }
    return {};
  }

  // The position of the "}}" that closes the action starting at `from`; braces inside quoted
  // strings do not count.
  std::size_t FindClose(std::size_t from) const {
    // The quote character that is open, or 0 outside a string.
    char quote = 0;
    for (std::size_t i = from; i < source_.size(); ++i) {
      char c = source_[i];
      if (quote != 0) {
        // A backslash hides the next character only in double quotes, as in Tokenize; the two must
        // agree on where a string ends. In {{"a}}b"}} the first pair of braces is part of the
        // text.
        if (c == '\\' && quote == '"')
          ++i;
        else if (c == quote)
          quote = 0;
        continue;
      }
      if (c == '"' || c == '`')
        quote = c;
      else if (c == '}' && i + 1 < source_.size() && source_[i + 1] == '}')
        return i;
    }
    return std::string_view::npos;
  }

  void CountLines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) line_ += source_[i] == '\n';
  }

  std::string_view source_;
  std::size_t pos_ = 0;
  int line_ = 1;
  // The line of the last {{else}} or {{end}}. A later ParseList may overwrite it, so it is read
  // right after the call that set it.
  int stop_line_ = 1;
};

// ---------------------------------------------------------------------------------------------
// Rendering

const char* KindName(TemplateData::Kind kind) {
  switch (kind) {
    case TemplateData::Kind::kAbsent:
      return "a missing value";
    case TemplateData::Kind::kText:
      return "a text";
    case TemplateData::Kind::kInteger:
      return "an integer";
    case TemplateData::Kind::kNumber:
      return "a number";
    case TemplateData::Kind::kBool:
      return "a boolean";
    case TemplateData::Kind::kList:
      return "a list";
    case TemplateData::Kind::kMap:
      return "a map";
  }
  return "value";
}

Error ExecError(int line, const std::string& what) {
  return Error::New("template: " + std::to_string(line) + ": " + what);
}

// Lets Evaluate return a pointer for a missing key too, so its result is never null.
const TemplateData& Absent() {
  static const NoDestructor<TemplateData> absent;
  return *absent;
}

// Evaluates an operand against dot. The result points into `dot` or `literal_holder`.
Result<const TemplateData*> Evaluate(const Operand& operand, const TemplateData& dot, int line,
                                     TemplateData& literal_holder) {
  // The literal is copied into the caller's variable because the result is a pointer; that
  // variable must live as long as the result is used.
  if (operand.is_literal) {
    literal_holder = TemplateData(operand.literal);
    return &literal_holder;
  }
  // For .a.b the walk goes from dot to the entry "a" and then to "b" in it. With an empty path the
  // loop does not run and the result is dot.
  const TemplateData* value = &dot;
  for (const auto& field : operand.path) {
    switch (value->kind()) {
      case TemplateData::Kind::kAbsent:
        // A field of a missing value is missing too.
        break;
      case TemplateData::Kind::kMap: {
        const auto& map = value->map();
        auto found = map.find(field);
        // A missing key is not an error: the value becomes absent and stays so for the fields that
        // follow. {{.x.y}} on an empty map therefore prints "<no value>".
        value = found == map.end() ? &Absent() : &found->second;
        break;
      }
      default:
        return ExecError(line, "can't evaluate field " + field + " in " + KindName(value->kind()));
    }
  }
  return value;
}

// Declared ahead because RenderNode and RenderNodes call each other, once per level of nested
// blocks.
Error RenderNodes(const std::vector<Node>& nodes, const TemplateData& dot, std::string& out);

Error RenderNode(const Node& node, const TemplateData& dot, std::string& out) {
  if (node.type == Node::Type::kText) {
    out += node.text;
    return {};
  }
  // Must stay in this scope: value may refer to it, and a with block hands that reference on as
  // dot for its whole body.
  TemplateData literal;
  auto evaluated = Evaluate(node.operand, dot, node.line, literal);
  if (!evaluated.ok()) return evaluated.error();
  const TemplateData& value = **evaluated;
  switch (node.type) {
    case Node::Type::kText:
      break;
    case Node::Type::kValue:
      out += value.Print();
      break;
    case Node::Type::kIf:
      return RenderNodes(value.Truthy() ? node.body : node.otherwise, dot, out);
    case Node::Type::kWith:
      // Dot changes only for the body; the else part still sees the outer value.
      return value.Truthy() ? RenderNodes(node.body, value, out)
                            : RenderNodes(node.otherwise, dot, out);
    case Node::Type::kRange: {
      // Stays false for an absent value and for an empty list or map, and the else part is then
      // rendered with the outer dot.
      bool any = false;
      switch (value.kind()) {
        case TemplateData::Kind::kAbsent:
          break;
        case TemplateData::Kind::kList:
          for (const auto& item : value.list()) {
            any = true;
            // Text from earlier items is already in out at this point; Render drops it when the
            // error reaches it.
            if (Error error = RenderNodes(node.body, item, out); error) return error;
          }
          break;
        case TemplateData::Kind::kMap:
          // Maps are walked in key order.
          for (const auto& [key, item] : value.map()) {
            any = true;
            if (Error error = RenderNodes(node.body, item, out); error) return error;
          }
          break;
        default:
          return ExecError(node.line,
                           std::string("range can't iterate over ") + KindName(value.kind()));
      }
      if (!any) return RenderNodes(node.otherwise, dot, out);
      break;
    }
  }
  return {};
}

Error RenderNodes(const std::vector<Node>& nodes, const TemplateData& dot, std::string& out) {
  for (const auto& node : nodes) {
    if (Error error = RenderNode(node, dot, out); error) return error;
  }
  return {};
}

}  // namespace

// Source and nodes are copied, so the view need only be valid during the call. The tree is stored
// as const and does not change after parsing, whatever is rendered from it.
Result<Template> Template::Parse(std::string_view source) {
  Parser parser(source);
  auto nodes = parser.ParseAll();
  if (!nodes.ok()) return nodes.error();
  Template parsed;
  parsed.source_ = std::string(source);
  parsed.nodes_ = std::make_shared<const std::vector<Node>>(std::move(nodes).value());
  return parsed;
}

Result<std::string> Template::Render(const TemplateData& data) const {
  std::string out;
  // A Template that did not come from Parse has no tree and renders as the empty text.
  if (!nodes_) return out;
  if (Error error = RenderNodes(*nodes_, data, out); error) return error;
  return out;
}

// Parses anew on each call; a source rendered repeatedly is cheaper to parse once and keep as a
// Template.
Result<std::string> RenderTemplate(std::string_view source, const TemplateData& data) {
  auto parsed = Template::Parse(source);
  if (!parsed.ok()) return parsed.error();
  return parsed->Render(data);
}

}  // namespace base
