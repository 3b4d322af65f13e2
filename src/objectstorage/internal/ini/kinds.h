#pragma once
// The vocabulary of the grammar of the shared configuration files (the INI-style files of named
// profiles): node kinds, token types, the value kinds of literals, the parse states and the forms
// of numeric literals, with their names. Constants only: texts and numbers.
#include <array>
#include <cstdint>
#include <string_view>

namespace objectstorage::ini {

enum ASTKind : std::int64_t {
  ASTKindNone = 0,
  ASTKindStart = 1,
  ASTKindExpr = 2,
  ASTKindEqualExpr = 3,
  ASTKindStatement = 4,
  ASTKindSkipStatement = 5,
  ASTKindExprStatement = 6,
  ASTKindSectionStatement = 7,
  ASTKindNestedSectionStatement = 8,
  ASTKindCompletedNestedSectionStatement = 9,
  ASTKindCommentStatement = 10,
  ASTKindCompletedSectionStatement = 11,
};

enum TokenType : std::int64_t {
  TokenNone = 0,
  TokenLit = 1,
  TokenSep = 2,
  TokenComma = 3,
  TokenOp = 4,
  TokenWS = 5,
  TokenNL = 6,
  TokenComment = 7,
};

enum ValueType : std::int64_t {
  NoneType = 0,
  DecimalType = 1,
  IntegerType = 2,
  StringType = 3,
  QuotedStringType = 4,
  BoolType = 5,
};

enum ParseState : std::int64_t {
  InvalidState = 0,
  StatementState = 1,
  StatementPrimeState = 2,
  ValueState = 3,
  OpenScopeState = 4,
  SectionState = 5,
  CloseScopeState = 6,
  SkipState = 7,
  SkipTokenState = 8,
  CommentState = 9,
  MarkCompleteState = 10,
  TerminalState = 11,
};

enum numberFormat : std::int64_t {
  none = 0,
  binary = 1,
  octal = 2,
  decimal = 3,
  hex = 4,
  exponent = 5,
};

// The names, by value; an empty text where a value has none.
inline constexpr std::array<std::string_view, 12> kASTKindNames = {
    "none",      "start",        "expr",
    "",          "stmt",         "skip",
    "expr_stmt", "section_stmt", "nested_section_stmt",
    "",          "comment",      "completed_stmt"};
inline constexpr std::array<std::string_view, 8> kTokenTypeNames = {
    "none", "literal", "sep", "comma", "op", "ws", "newline", "comment"};
inline constexpr std::array<std::string_view, 6> kValueTypeNames = {"NONE",   "FLOAT", "INT",
                                                                    "STRING", "",      "BOOL"};

template <class Kind, std::size_t N>
constexpr std::string_view NameOf(Kind value, const std::array<std::string_view, N>& names) {
  const auto i = static_cast<std::int64_t>(value);
  return i >= 0 && i < static_cast<std::int64_t>(N) ? names[static_cast<std::size_t>(i)] : "";
}

constexpr std::string_view String(ASTKind k) { return NameOf(k, kASTKindNames); }
constexpr std::string_view String(TokenType t) { return NameOf(t, kTokenTypeNames); }
constexpr std::string_view String(ValueType v) { return NameOf(v, kValueTypeNames); }

}  // namespace objectstorage::ini
