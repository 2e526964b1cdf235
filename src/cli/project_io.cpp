/*
 * Joins the layout reader and writer to the command-line context: messages are translated in the
 * context's language and reported on stderr, and loading a project is followed by choosing the
 * board a command works on.
 */
#include "cli/project_io.h"

#include <cstdio>
#include <cstdlib>

#include "files/layout_file.h"
#include "util/output_file.h"

namespace tf::cli {

std::string Text(const Message& m, const Context& ctx) {
  std::string s = Tr(m, ctx.language);
  // Every '\r' in the translated text becomes '\n' so multi-line messages print as separate lines
  // on a terminal.
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

int FailOutput(const std::string& path, const Message& m, const Context& ctx) {
  // When the message's first argument already is the path, the message names the file itself, so
  // no "path: " prefix is added.
  const bool named = !m.args.empty() && m.args.front() == path;
  return Fail(named ? Text(m, ctx) : path + ": " + Text(m, ctx));
}

// Reports go to stderr when the output itself goes to standard output, so they do not mix into it.
std::FILE* ReportStream(const std::string& output) { return output == kStandardOutput ? stderr : stdout; }

bool WriteOutput(const std::string& path, const std::string& text, const Context& ctx) {
  FileWriteResult r = WriteFileAtomically(path, text);
  if (!r.ok) FailOutput(path, r.error, ctx);
  return r.ok;
}

bool LoadProject(const std::string& path, TProjekt& p, Context& ctx) {
  p.language = ctx.language;
  LayoutReadResult res = ReadLayout(path, p, ReadMode::kOpen);
  if (!res.ok) {
    Fail(Text(res.error, ctx));
    return false;
  }
  // Notices and left-out items are printed but do not fail the load.
  if (!res.copperNotice.empty()) std::fprintf(stderr, "%s: %s\n", path.c_str(), Text(res.copperNotice, ctx).c_str());
  for (const Message& m : res.leftOut) std::fprintf(stderr, "%s\n", Text(m, ctx).c_str());
  return true;
}

bool SaveProject(const std::string& path, TProjekt& p, Context& ctx) {
  WriteResult res = WriteLayout(p, path, false);
  if (!res.ok) {
    Fail(Text(res.error, ctx));
    return false;
  }
  if (res.removed > 0)
    std::fprintf(stderr, "%s\n", Text({"SaveLeftOut", {path, std::to_string(res.removed)}}, ctx).c_str());
  return true;
}

std::optional<std::string> TakeBoardOption(std::vector<std::string>& args) {
  std::string value;
  if (!TakeOption(args, "--board", value)) return std::nullopt;
  return value;
}

TPlatine* SelectBoard(TProjekt& p, const std::optional<std::string>& board) {
  if (!board) {
    // Without --board the shown board is used, falling back to showing the first board when none
    // is shown.
    if (!p.Shown() && !p.boards.empty()) ShowBoard(p, 0);
    return p.Shown();
  }
  const std::string& value = *board;
  char* end = nullptr;
  long n = std::strtol(value.c_str(), &end, 10);
  // Boards are numbered from 1, so "2" selects index 1; an empty, non-numeric or out-of-range
  // value fails with the board count.
  if (value.empty() || *end != '\0' || n < 1 || n > long(p.boards.size())) {
    Fail("--board " + value + ": the project has " + std::to_string(p.boards.size()) + " board(s), numbered from 1");
    return nullptr;
  }
  if (p.shown != int(n - 1)) ShowBoard(p, int(n - 1));
  return p.Shown();
}

TPlatine* LoadBoard(const std::string& path, const std::optional<std::string>& board, TProjekt& p, Context& ctx) {
  if (!LoadProject(path, p, ctx)) return nullptr;
  return SelectBoard(p, board);
}

}  // namespace tf::cli
