#pragma once
// The transition table of the grammar: the parse state for a node kind and the next token's type.
// A pair outside the grammar, a kind without a row included, is InvalidState (0).
#include <array>

#include "objectstorage/internal/ini/kinds.h"

namespace objectstorage::ini {

inline constexpr std::size_t kASTKinds = 12;
inline constexpr std::size_t kTokenTypes = 8;

using ParseRow = std::array<ParseState, kTokenTypes>;

// Rows by node kind, columns by token type: TokenNone, TokenLit, TokenSep, TokenComma, TokenOp,
// TokenWS, TokenNL, TokenComment.
inline constexpr std::array<ParseRow, kASTKinds> parseTable = [] {
  std::array<ParseRow, kASTKinds> t{};
  // A statement may begin: after the start, a skipped statement, a comment or a completed section.
  constexpr ParseRow kBegin = {InvalidState, StatementState, OpenScopeState, InvalidState,
                               InvalidState, SkipTokenState, SkipTokenState, CommentState};
  t[ASTKindStart] = kBegin;
  t[ASTKindStart][TokenNone] = TerminalState;
  t[ASTKindSkipStatement] = kBegin;
  t[ASTKindSkipStatement][TokenNone] = TerminalState;
  t[ASTKindCommentStatement] = kBegin;
  t[ASTKindCommentStatement][TokenNone] = MarkCompleteState;
  t[ASTKindCompletedSectionStatement] = kBegin;
  t[ASTKindCompletedSectionStatement][TokenNone] = MarkCompleteState;
  t[ASTKindExpr] = {MarkCompleteState,   ValueState, OpenScopeState, InvalidState,
                    StatementPrimeState, ValueState, SkipState,      CommentState};
  t[ASTKindEqualExpr] = {InvalidState, ValueState,     InvalidState, InvalidState,
                         InvalidState, SkipTokenState, SkipState,    InvalidState};
  t[ASTKindStatement] = {MarkCompleteState, SectionState,   CloseScopeState, InvalidState,
                         InvalidState,      SkipTokenState, SkipTokenState,  CommentState};
  t[ASTKindExprStatement] = {TerminalState, ValueState, OpenScopeState,    SkipState,
                             ValueState,    ValueState, MarkCompleteState, CommentState};
  t[ASTKindSectionStatement] = {InvalidState, SectionState, CloseScopeState, InvalidState,
                                SectionState, SectionState, SkipTokenState,  InvalidState};
  return t;
}();

// The state for the pair; InvalidState outside the table.
constexpr ParseState parseState(ASTKind kind, TokenType token) {
  const auto k = static_cast<std::int64_t>(kind), t = static_cast<std::int64_t>(token);
  if (k < 0 || k >= static_cast<std::int64_t>(kASTKinds) || t < 0 ||
      t >= static_cast<std::int64_t>(kTokenTypes)) {
    return InvalidState;
  }
  return parseTable[static_cast<std::size_t>(k)][static_cast<std::size_t>(t)];
}

}  // namespace objectstorage::ini
