// info: a human summary of a layout file.
#include <cstdio>
#include <map>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "files/layout_file.h"

namespace tf::cli {
namespace {

// The info command validates a layout file with CheckLayoutFile, loads it, and prints its version
// and any non-empty title, author and company. For every board it prints the size in millimetres,
// the object count and a count per kind and layer. The counts are gathered in a map keyed by
// (kind, layer), so the lines come out sorted by kind number, then by layer number.
const char* KindName(int kind) {
  switch (kind) {
    case kLegacyLine: return "legacy line";
    case kPad: return "pad";
    case kLegacyText: return "legacy text";
    case kZone: return "zone";
    case kCircle: return "circle";
    case kTrack: return "track";
    case kText: return "text";
    case kSmdPad: return "SMD pad";
    default: return "?";
  }
}

// 0 prints as "-", and numbers outside 0 to kLayerCount print as "?".
const char* LayerName(int layer) {
  static const char* names[] = {"-", "C1", "S1", "C2", "S2", "I1", "I2", "O"};
  return layer >= 0 && layer <= kLayerCount ? names[layer] : "?";
}

int RunInfo(Context& ctx) {
  // Takes exactly one argument, the file, and no options.
  if (ctx.args.size() != 1) return Fail("usage: info FILE");
  const std::string& path = ctx.args[0];
  LayoutCheck check = CheckLayoutFile(path);
  // The file is checked before loading, so a file that fails the check reports the checker's
  // message.
  if (!check.ok) return Fail(Text(check.message, ctx));
  TProjekt p;
  if (!LoadProject(path, p, ctx)) return kExitUsage;
  std::printf("%s: layout file version %d, %zu board(s)\n", path.c_str(), check.version, p.boards.size());
  if (!p.info.title.empty()) std::printf("title: %s\n", p.info.title.c_str());
  if (!p.info.author.empty()) std::printf("author: %s\n", p.info.author.c_str());
  if (!p.info.company.empty()) std::printf("company: %s\n", p.info.company.c_str());
  for (size_t i = 0; i < p.boards.size(); ++i) {
    const Board& b = p.boards[i];
    // Sizes are divided by 100 to give millimetres, e.g. 10000 prints as 100.00. Boards are
    // numbered from 1, and the shown board is marked.
    std::printf("board %zu \"%s\"%s: %.2f x %.2f mm, %zu objects\n", i + 1, b.Name().c_str(),
                int(i) == p.shown ? " (shown)" : "", b.rec.SizeX / 100.0, b.rec.SizeY / 100.0, b.rec.Objects.size());
    std::map<std::pair<int, int>, int> counts;
    for (const auto& o : b.rec.Objects) ++counts[{o->Kind, o->Layer}];
    for (const auto& [key, n] : counts)
      std::printf("  %-12s %-3s %d\n", KindName(key.first), LayerName(key.second), n);
  }
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("info", "summarises a layout file: version, boards, objects per kind and layer", "info FILE",
               RunInfo, {});

}  // namespace tf::cli
