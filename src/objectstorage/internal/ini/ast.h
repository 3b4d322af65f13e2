#pragma once
// Tokens and syntax-tree nodes of the shared configuration files, and the two package values: the
// start node and the empty token, each made on first use and only read afterwards.
#include <cstdint>
#include <optional>
#include <vector>

#include "objectstorage/internal/ini/kinds.h"

namespace objectstorage::ini {

struct Token {
  TokenType t = TokenNone;
  ini::ValueType ValueType = NoneType;
  std::int64_t base = 0;  // of a numeric literal; 0 when not set
  std::optional<std::vector<char32_t>> raw;

  std::optional<std::vector<char32_t>> Raw() const { return raw; }
  TokenType Type() const { return t; }
};

Token newToken(TokenType t, std::vector<char32_t> raw, ini::ValueType v);

// One node. With RootToken set, Root is the node's root and every element of Children a child;
// otherwise the first element of Children is the root and the rest are the children.
struct AST {
  ASTKind Kind = ASTKindNone;
  Token Root;
  bool RootToken = false;
  std::vector<AST> Children;

  void AppendChild(AST child);
  // The node itself when RootToken is set; else the first element of Children, or the zero node.
  AST GetRoot() const;
  std::vector<AST> GetChildren() const;
  // Replaces the children, keeping the root element when RootToken is clear.
  void SetChildren(std::vector<AST> children);
};

// A node of the kind: RootToken clear, a zero Root, Children the root followed by the others.
AST newAST(ASTKind kind, AST root, std::vector<AST> others = {});

// newAST(ASTKindStart, the zero node).
const AST& Start();
// newToken(TokenNone, an empty list, NoneType).
const Token& emptyToken();

}  // namespace objectstorage::ini
