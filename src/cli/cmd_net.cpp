// net: the list positions of everything electrically connected to one object, as JSON.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "connect/continuity.h"

namespace tf::cli {
namespace {

// The net command loads one board, clears every object's Selected flag, lets MarkConnected select
// what is connected to the object at the given list position, and prints the positions of the
// selected objects as JSON. The Selected flags are read back as MarkConnected's result, so
// clearing them first keeps older selections out of the list. The board number in the JSON counts
// from 1.
bool ParseIndex(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  // Rejects trailing characters and negatives: "12" passes, while "12a" and "-1" fail. The empty
  // check comes first because strtol on "" returns 0 with end at the terminator.
  return *end == '\0' && out >= 0;
}

int RunNet(Context& ctx) {
  std::string objectArg;
  if (!TakeOption(ctx.args, "--object", objectArg)) return Fail("net: --object IDX is required");
  long index = 0;
  if (!ParseIndex(objectArg, index)) return Fail("net: --object takes a list position (0, 1, 2, ...)");
  TProjekt p;
  // --board is taken from a copy of the arguments; --object has already been removed from
  // ctx.args.
  std::vector<std::string> rest = ctx.args;
  const std::optional<std::string> boardOption = TakeBoardOption(rest);
  if (rest.size() != 1) return Fail("usage: net FILE [--board N] --object IDX");
  const std::string& path = rest[0];
  TPlatine* board = LoadBoard(path, boardOption, p, ctx);
  if (!board) return kExitUsage;
  ObjectList& objects = p.Objects();
  // A position at or beyond the object count fails and names the count.
  if (size_t(index) >= objects.size())
    return Fail(path + ": board has " + std::to_string(objects.size()) + " objects, no object " + objectArg);
  for (auto& o : objects) o->Selected = 0;
  MarkConnected(objects, p.working, size_t(index));
  nlohmann::json out;
  out["board"] = p.shown + 1;
  out["object"] = index;
  out["connected"] = nlohmann::json::array();
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]->Selected) out["connected"].push_back(i);
  std::printf("%s\n", out.dump(2).c_str());
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("net", "prints the list positions of every object connected to one object (JSON)",
               "net FILE [--board N] --object IDX", RunNet,
               {kBoardOption, {"--object", "IDX", "list position (from 0) of the object to start from"}});

}  // namespace tf::cli
