/*
 * Builds syntax-tree nodes and reads or replaces their children. Arguments are moved in and the
 * accessors return copies, so editing a result leaves the tree as it was. newAST stores the root
 * in the first slot of Children, and the accessors test RootToken to know whether that slot is the
 * root.
 */
#include "objectstorage/internal/ini/ast.h"

#include <utility>

#include "base/memory/no_destructor.h"

namespace objectstorage::ini {

Token newToken(TokenType t, std::vector<char32_t> raw, ini::ValueType v) {
  Token token;
  token.t = t;
  token.ValueType = v;
  token.raw = std::move(raw);
  return token;
}

void AST::AppendChild(AST child) { Children.push_back(std::move(child)); }

AST AST::GetRoot() const {
  if (RootToken) return *this;
  if (Children.empty()) return AST{};
  return Children.front();
}

std::vector<AST> AST::GetChildren() const {
  if (Children.empty()) return {};
  if (RootToken) return Children;
  return std::vector<AST>(Children.begin() + 1, Children.end());
}

void AST::SetChildren(std::vector<AST> children) {
  if (RootToken) {
    Children = std::move(children);
    return;
  }
  // On a node with no elements, resize adds a zero node as the root, so the new children still
  // begin at index 1.
  Children.resize(1);
  for (AST& child : children) Children.push_back(std::move(child));
}

AST newAST(ASTKind kind, AST root, std::vector<AST> others) {
  AST node;
  node.Kind = kind;
  node.Children.reserve(others.size() + 1);
  node.Children.push_back(std::move(root));
  for (AST& other : others) node.Children.push_back(std::move(other));
  return node;
}

const AST& Start() {
  static const base::NoDestructor<AST> start(newAST(ASTKindStart, AST{}));
  return *start;
}

const Token& emptyToken() {
  // raw holds an empty list here, so Raw() has a value, unlike on a default Token.
  static const base::NoDestructor<Token> token(newToken(TokenNone, {}, NoneType));
  return *token;
}

}  // namespace objectstorage::ini
