/*
 * Parses s-expression text into a tree of SNode without recursion. A stack holds the lists still
 * open, and each closing parenthesis moves the finished list into its parent. A parallel stack
 * keeps the line each list opened on, for the unclosed-list error. The SNode queries search only
 * direct children, and answer a shared empty string or the fallback when nothing matches.
 * ReadSexprFile loads a file through ReadDesignFile and parses it, and ParseNumber checks numeric
 * atoms.
 */
#include "design/sexpr.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "design/design_file.h"

namespace tf {

namespace {

// A static empty string, so Head and At can return a reference when there is nothing to return.
const std::string kEmpty;

// Atoms end at whitespace, quotes and parentheses; every other byte, a backslash included, belongs
// to the atom.
bool AtomChar(char c) {
  return c != '(' && c != ')' && c != '"' && c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

}  // namespace

// An atom, an empty list, or a list whose first item is itself a list has no head.
const std::string& SNode::Head() const { return list && !items.empty() && !items[0].list ? items[0].atom : kEmpty; }

const SNode* SNode::Find(std::string_view head) const {
  for (const SNode& n : items)
    if (n.list && n.Head() == head) return &n;
  return nullptr;
}

std::vector<const SNode*> SNode::FindAll(std::string_view head) const {
  std::vector<const SNode*> out;
  for (const SNode& n : items)
    if (n.list && n.Head() == head) out.push_back(&n);
  return out;
}

const std::string& SNode::At(size_t i) const { return i < items.size() && !items[i].list ? items[i].atom : kEmpty; }

// Only the second item counts: (at 1 2) gives 1, while (name (x)) and (name) give the fallback.
std::string SNode::Value(std::string_view head, const std::string& fallback) const {
  const SNode* n = Find(head);
  return n && n->items.size() > 1 && !n->items[1].list ? n->items[1].atom : fallback;
}

SexprResult ParseSexpr(std::string_view text, const std::string& file) {
  SexprResult res;
  auto fail = [&](const char* id, int line, std::string detail) {
    res.error = {id, {file, std::to_string(line), std::move(detail)}};
    return res;
  };
  // stack[0] is the root; an open list is pushed and moved into its parent when it closes.
  std::vector<SNode> stack(1);
  stack[0].list = true;
  std::vector<int> opened{1};
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '(') {
      // stack holds the root plus the open lists, so at most kMaxSexprDepth lists may be open at
      // once.
      if (stack.size() > kMaxSexprDepth) return fail("SexprTooDeep", line, std::to_string(kMaxSexprDepth));
      SNode n;
      n.list = true;
      n.line = line;
      stack.push_back(std::move(n));
      opened.push_back(line);
      ++i;
    } else if (c == ')') {
      // A close with only the root left has nothing to close.
      if (stack.size() == 1) return fail("SexprSyntax", line, "')'");
      SNode done = std::move(stack.back());
      stack.pop_back();
      opened.pop_back();
      stack.back().items.push_back(std::move(done));
      ++i;
    } else if (c == '"') {
      SNode n;
      n.line = line;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char s = text[i++];
        if (s == '"') {
          closed = true;
          break;
        }
        // Newlines inside a string still advance the line count for later nodes, while the string
        // keeps the line it started on.
        if (s == '\n') ++line;
        if (s == '\\' && i < text.size()) {
          char e = text[i++];
          n.atom += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          n.atom += s;
        }
      }
      // An unclosed string is reported at the line where it began.
      if (!closed) return fail("SexprSyntax", n.line, "\"");
      stack.back().items.push_back(std::move(n));
    } else {
      SNode n;
      n.line = line;
      size_t start = i;
      while (i < text.size() && AtomChar(text[i])) ++i;
      // Atoms keep their text as it is; numbers are converted only later, by ParseNumber.
      n.atom.assign(text.substr(start, i - start));
      stack.back().items.push_back(std::move(n));
    }
  }
  // An unclosed list is reported at the line of the innermost list still open.
  if (stack.size() > 1) return fail("SexprSyntax", opened.back(), "'('");
  res.root = std::move(stack[0]);
  res.ok = true;
  return res;
}

SexprResult ReadSexprFile(const std::string& path) {
  SexprResult res;
  std::string text;
  if (Message m = ReadDesignFile(path, text); !m.empty()) {
    res.error = m;
    return res;
  }
  return ParseSexpr(text, path);
}

bool ParseNumber(const std::string& atom, double& out) {
  if (atom.empty()) return false;
  const char* b = atom.data();
  const char* e = b + atom.size();
  // from_chars accepts a leading minus but not a plus, so the plus is skipped here. Out-of-range
  // values fail in from_chars, and infinity and NaN are refused by isfinite.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

}  // namespace tf
