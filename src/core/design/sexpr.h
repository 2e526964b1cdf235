#pragma once
// A small reader of the s-expressions of KiCad's footprint and netlist files: lists in
// parentheses, bare atoms, and double-quoted strings with backslash escapes. Every node keeps its
// line, so errors and notes can name where they come from. Nesting and size are limited; deep
// input is parsed without recursion.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "util/messages.h"

namespace tf {

struct SNode {
  std::string atom;  // for an atom or string; empty for a list
  bool list = false;
  int line = 0;
  std::vector<SNode> items;  // for a list

  // The head atom of a list ("pad" in (pad 1 smd rect)), empty otherwise.
  const std::string& Head() const;
  // The first child list with this head, or nullptr.
  const SNode* Find(std::string_view head) const;
  // Every child list with this head.
  std::vector<const SNode*> FindAll(std::string_view head) const;
  // The atom at position i (0 is the head), or an empty string.
  const std::string& At(size_t i) const;
  // (head value): the value of the first child list with this head, or `fallback`.
  std::string Value(std::string_view head, const std::string& fallback = {}) const;
};

inline constexpr size_t kMaxSexprDepth = 256;

struct SexprResult {
  bool ok = false;
  SNode root;  // a list holding the top-level expressions
  Message error;  // "SexprSyntax" / "SexprTooDeep": file, line, detail; "DesignFileTooLarge"
};

SexprResult ParseSexpr(std::string_view text, const std::string& file);
SexprResult ReadSexprFile(const std::string& path);

// Numbers of these files: decimal with an optional sign, fraction and exponent. False for
// anything else, also for an empty atom.
bool ParseNumber(const std::string& atom, double& out);

}  // namespace tf
