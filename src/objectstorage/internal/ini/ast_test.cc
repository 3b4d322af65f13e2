/*
 * Checks both node layouts: first the shared start node and empty token, then reading, appending
 * and replacing children on a node made by newAST and on one with RootToken set. Lists of nodes
 * are compared by their kinds in order.
 */
#include "objectstorage/internal/ini/ast.h"

#include <gtest/gtest.h>

namespace objectstorage::ini {
namespace {

// RootToken stays clear and Children empty, so leaves differ only in their kind.
AST Leaf(ASTKind kind) {
  AST node;
  node.Kind = kind;
  return node;
}

std::vector<ASTKind> Kinds(const std::vector<AST>& nodes) {
  std::vector<ASTKind> kinds;
  for (const AST& n : nodes) kinds.push_back(n.Kind);
  return kinds;
}

TEST(AstTest, TheStartNodeAndTheEmptyToken) {
  const AST& start = Start();
  EXPECT_EQ(start.Kind, ASTKindStart);
  EXPECT_FALSE(start.RootToken);
  ASSERT_EQ(start.Children.size(), 1u);
  EXPECT_EQ(start.Children[0].Kind, ASTKindNone);
  EXPECT_TRUE(start.Children[0].Children.empty());
  EXPECT_EQ(start.GetRoot().Kind, ASTKindNone);
  EXPECT_TRUE(start.GetRoot().Children.empty());
  EXPECT_TRUE(start.GetChildren().empty());
  // A second call must give the same address: the node is built once, not per call.
  EXPECT_EQ(&Start(), &start);

  const Token& empty = emptyToken();
  EXPECT_EQ(empty.Type(), TokenNone);
  EXPECT_EQ(empty.ValueType, NoneType);
  EXPECT_EQ(empty.base, 0);
  ASSERT_TRUE(empty.Raw().has_value());  // present, not null
  EXPECT_TRUE(empty.Raw()->empty());
  EXPECT_FALSE(Token().Raw().has_value());
}

TEST(AstTest, RootsAndChildren) {
  AST node = newAST(ASTKindStatement, Leaf(ASTKindExpr), {Leaf(ASTKindSkipStatement)});
  EXPECT_EQ(node.GetRoot().Kind, ASTKindExpr);
  EXPECT_EQ(Kinds(node.GetChildren()), std::vector<ASTKind>{ASTKindSkipStatement});
  // The new node goes after the existing child, so the root keeps index 0.
  node.AppendChild(Leaf(ASTKindCommentStatement));
  EXPECT_EQ(Kinds(node.GetChildren()),
            (std::vector<ASTKind>{ASTKindSkipStatement, ASTKindCommentStatement}));
  node.SetChildren({});
  // Reads Children directly because GetChildren leaves out the root.
  EXPECT_EQ(Kinds(node.Children), std::vector<ASTKind>{ASTKindExpr});  // only the root stays
  node.SetChildren({Leaf(ASTKindSectionStatement)});
  EXPECT_EQ(Kinds(node.Children), (std::vector<ASTKind>{ASTKindExpr, ASTKindSectionStatement}));

  AST rooted = Leaf(ASTKindExprStatement);
  rooted.RootToken = true;
  rooted.Root = newToken(TokenLit, {U'a', U'1'}, StringType);
  rooted.AppendChild(Leaf(ASTKindExpr));
  // With RootToken set the node is its own root, so the kind and token are those of rooted, not of
  // its first child.
  AST root = rooted.GetRoot();
  EXPECT_EQ(root.Kind, ASTKindExprStatement);
  EXPECT_EQ(root.Root.Raw(), (std::vector<char32_t>{U'a', U'1'}));
  // The first element counts as a child in this layout, so nothing is skipped.
  EXPECT_EQ(Kinds(rooted.GetChildren()), std::vector<ASTKind>{ASTKindExpr});
  rooted.SetChildren({Leaf(ASTKindSkipStatement), Leaf(ASTKindStatement)});
  EXPECT_EQ(Kinds(rooted.GetChildren()),
            (std::vector<ASTKind>{ASTKindSkipStatement, ASTKindStatement}));
  // With no elements there is no first slot to return or skip, so both accessors take their empty
  // branch.
  EXPECT_TRUE(AST().GetChildren().empty());
  EXPECT_EQ(AST().GetRoot().Kind, ASTKindNone);
}

}  // namespace
}  // namespace objectstorage::ini
