/*
 * Pins the transition table and the name lookups to values written out by hand. One test walks
 * every cell of the table against a full grid, one probes empty cells and indexes beyond the
 * edges, and one checks the names along with the numbers of the numeric forms. A change to the
 * grammar therefore has to be made both in the table and in the grid here.
 */
#include "objectstorage/internal/ini/parse_table.h"

#include <gtest/gtest.h>

namespace objectstorage::ini {
namespace {

TEST(ParseTableTest, EveryCell) {
  // Short names keep each row of the grid on one line. Case matters: St is StatementState, ST is
  // SkipTokenState.
  constexpr ParseState I = InvalidState, St = StatementState, SP = StatementPrimeState,
                       V = ValueState, O = OpenScopeState, Se = SectionState, C = CloseScopeState,
                       Sk = SkipState, ST = SkipTokenState, Co = CommentState,
                       M = MarkCompleteState, T = TerminalState;
  // Columns: none, literal, sep, comma, op, ws, newline, comment.
  const std::array<ParseRow, kASTKinds> want = {{
      {I, I, I, I, I, I, I, I},      // none: no row
      {T, St, O, I, I, ST, ST, Co},  // start
      {M, V, O, I, SP, V, Sk, Co},   // expr
      {I, V, I, I, I, ST, Sk, I},    // equal expr
      {M, Se, C, I, I, ST, ST, Co},  // statement
      {T, St, O, I, I, ST, ST, Co},  // skip
      {T, V, O, Sk, V, V, M, Co},    // expr statement
      {I, Se, C, I, Se, Se, ST, I},  // section statement
      {I, I, I, I, I, I, I, I},      // nested section: no row
      {I, I, I, I, I, I, I, I},      // completed nested section: no row
      {M, St, O, I, I, ST, ST, Co},  // comment
      {M, St, O, I, I, ST, ST, Co},  // completed section
  }};
  int cells = 0;
  for (std::size_t k = 0; k < kASTKinds; ++k) {
    for (std::size_t t = 0; t < kTokenTypes; ++t) {
      // The loop indexes can be cast to enum values because kinds and token types are numbered
      // from 0 without gaps.
      EXPECT_EQ(parseState(static_cast<ASTKind>(k), static_cast<TokenType>(t)), want[k][t])
          << String(static_cast<ASTKind>(k)) << " " << String(static_cast<TokenType>(t));
      if (want[k][t] != InvalidState) ++cells;
    }
  }
  // The rows with entries add up, from start to completed section, as 6 + 7 + 3 + 6 + 6 + 8 + 5 +
  // 6 + 6 = 53. The count is taken from the grid, so it also catches a grid cell switched between
  // valid and invalid.
  EXPECT_EQ(cells, 53);
  // Stops the build if the lookup can no longer be used in a constant expression.
  static_assert(parseState(ASTKindExprStatement, TokenComma) == SkipState);
}

TEST(ParseTableTest, PairsOutsideTheTableAreInvalid) {
  // The first three pairs are empty cells inside the table. The others step just past an edge: 12
  // and 8 are the row and column counts, and -1 would turn into a huge index if it reached the
  // cast to size_t.
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {ASTKindEqualExpr, TokenOp},
      {ASTKindNestedSectionStatement, TokenLit},
      {ASTKindNone, TokenNone},
      {12, TokenLit},
      {-1, TokenLit},
      {ASTKindStart, 8},
      {ASTKindStart, -1},
  };
  for (const auto& [kind, token] : cases) {
    // Both enums have std::int64_t as their fixed underlying type, so casting a number without an
    // enumerator is well defined.
    EXPECT_EQ(parseState(static_cast<ASTKind>(kind), static_cast<TokenType>(token)), InvalidState)
        << kind << " " << token;
  }
}

TEST(ParseTableTest, Names) {
  // An empty text is expected in two situations: a value in range that has no name, and a number
  // outside the array, which NameOf catches before indexing.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {String(ASTKindNone), "none"},
      {String(ASTKindStart), "start"},
      {String(ASTKindExpr), "expr"},
      {String(ASTKindEqualExpr), ""},
      {String(ASTKindStatement), "stmt"},
      {String(ASTKindSkipStatement), "skip"},
      {String(ASTKindExprStatement), "expr_stmt"},
      {String(ASTKindSectionStatement), "section_stmt"},
      {String(ASTKindNestedSectionStatement), "nested_section_stmt"},
      {String(ASTKindCompletedNestedSectionStatement), ""},
      {String(ASTKindCommentStatement), "comment"},
      {String(ASTKindCompletedSectionStatement), "completed_stmt"},
      {String(static_cast<ASTKind>(12)), ""},
      {String(TokenNone), "none"},
      {String(TokenLit), "literal"},
      {String(TokenSep), "sep"},
      {String(TokenComma), "comma"},
      {String(TokenOp), "op"},
      {String(TokenWS), "ws"},
      {String(TokenNL), "newline"},
      {String(TokenComment), "comment"},
      {String(static_cast<TokenType>(8)), ""},
      {String(static_cast<TokenType>(-1)), ""},
      {String(NoneType), "NONE"},
      {String(DecimalType), "FLOAT"},
      {String(IntegerType), "INT"},
      {String(StringType), "STRING"},
      {String(QuotedStringType), ""},
      {String(BoolType), "BOOL"},
      {String(static_cast<ValueType>(6)), ""},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
  // These enumerators have no table of names, so only their numbers are held fixed, at compile
  // time.
  static_assert(none == 0 && binary == 1 && octal == 2 && decimal == 3 && hex == 4 &&
                exponent == 5);
}

}  // namespace
}  // namespace objectstorage::ini
