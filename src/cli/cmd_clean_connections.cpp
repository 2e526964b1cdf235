// clean-connections: removes the connections that copper already joins and saves the result.
#include <cstdio>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "connect/connections.h"

namespace tf::cli {
namespace {

int RunCleanConnections(Context& ctx) {
  std::string outPath;
  if (!TakeOption(ctx.args, "-o", outPath)) return Fail("clean-connections: -o OUT.tfl is required");
  std::vector<std::string> rest = ctx.args;
  const std::optional<std::string> board = TakeBoardOption(rest);
  if (rest.size() != 1) return Fail("usage: clean-connections FILE [--board N] -o OUT.tfl");
  TProjekt p;
  if (!LoadBoard(rest[0], board, p, ctx)) return kExitUsage;
  ClearConnectionsResult result = ClearConnections(p.Objects(), p.working);
  if (!SaveProject(outPath, p, ctx)) return kExitUsage;
  // The message separates its lines with CR, as the message boxes do; a terminal wants LF.
  std::string text = Text(result.message, ctx);
  for (char& c : text)
    if (c == '\r') c = '\n';
  std::printf("%s\n", text.c_str());
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("clean-connections", "removes connections whose pads copper already joins, and saves",
               "clean-connections FILE [--board N] -o OUT.tfl", RunCleanConnections,
               {kBoardOption, {"-o", "OUT.tfl", "the layout file to write"}});

}  // namespace tf::cli
