// route: the autorouter on one connection, or on every connection in list order.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "cli/cli.h"
#include "cli/cli_args.h"
#include "cli/project_io.h"
#include "connect/autorouter.h"
#include "util/rounding.h"

namespace tf::cli {
namespace {

const char* const kUsage =
    "route FILE [--board N] (--from IDX --to IDX | --all) [--width MM] [--clearance MM] [--layer C1|C2|I1|I2] "
    "-o OUT.tfl\n"
    "  IDX are list positions of two connected pads; width 0.4 and clearance 0.2 mm unless given (0.1 to 9.9);\n"
    "  the layer defaults to the board's active layer. Exit 1 when a connection was not routed.";

// Accepts only a string of decimal digits that strtol reads to its end with a non-negative result,
// so "12" gives 12 while "", "3x" and "-1" return false.
bool ParseIndex(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return *end == '\0' && out >= 0;
}

// Checks a length in millimetres against 0.1 to 9.9 and stores it scaled by 100 and rounded, so
// 0.4 mm becomes 40; on failure out keeps its default and problem holds the message.
bool ParseLength(const std::string& name, const std::string& text, int32_t& out, std::string& problem) {
  std::optional<double> mm = ParseMm(text);
  if (!mm || *mm < 0.1 || *mm > 9.9) {
    problem = name + " takes 0.1 to 9.9 mm";
    return false;
  }
  out = RoundI(*mm * 100);
  return true;
}

// Takes every option from the argument list first so that SinglePositional sees only the file
// name, then validates, loads the board, collects the pairs, routes them one at a time and saves
// even when some stay unrouted.
int RunRoute(Context& ctx) {
  auto& a = ctx.args;
  std::string out, from, to, width, clearance, layer, problem;
  TakeOption(a, "-o", out);
  const std::optional<std::string> board = TakeBoardOption(a);
  const bool all = TakeFlag(a, "--all");
  const bool hasFrom = TakeOption(a, "--from", from);
  const bool hasTo = TakeOption(a, "--to", to);
  RouteParams params;
  if (TakeOption(a, "--width", width) && !ParseLength("--width", width, params.width, problem))
    return Fail("route: " + problem);
  if (TakeOption(a, "--clearance", clearance) && !ParseLength("--clearance", clearance, params.clearance, problem))
    return Fail("route: " + problem);
  int activeLayer = 0;
  if (TakeOption(a, "--layer", layer)) {
    const std::pair<const char*, int> names[] = {{"C1", kC1}, {"C2", kC2}, {"I1", kI1}, {"I2", kI2}};
    for (auto [name, id] : names)
      if (layer == name) activeLayer = id;
    // Zero after the loop means no name matched; zero is also what later code treats as "no
    // --layer given".
    if (!activeLayer) return Fail("route: --layer takes C1, C2, I1 or I2");
  }
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return Fail("route: " + problem + "\nusage: " + kUsage);
  if (out.empty()) return Fail("route: -o OUT.tfl is missing");
  // Passes only for --all alone, or for both --from and --to without --all; --all with any index,
  // no choice at all, or just one of the pair fails.
  if (all == (hasFrom || hasTo) || (hasFrom != hasTo)) return Fail("route: give --from IDX --to IDX, or --all");
  long fromIndex = 0, toIndex = 0;
  if (!all && (!ParseIndex(from, fromIndex) || !ParseIndex(to, toIndex)))
    return Fail("route: --from and --to take list positions (0, 1, 2, ...)");

  TProjekt p;
  if (!LoadBoard(file, board, p, ctx)) return kExitUsage;
  ObjectList& objects = p.Objects();
  // The board's own active layer is saved here and put back before writing, so --layer only steers
  // the routing and does not change the saved file's setting.
  const int32_t savedLayer = p.working.ActiveLayer;
  if (activeLayer) p.working.ActiveLayer = activeLayer;

  // The connections to route, each once, as list positions.
  std::vector<std::pair<size_t, size_t>> pairs;
  if (all) {
    for (size_t i = 0; i < objects.size(); ++i)
      for (TObjekt* q : objects[i]->ConnectionList) {
        int j = IndexOf(objects, q);
        // Keeping only j above i adds a connection listed from both of its pads once, ordered by
        // the lower position, e.g. pads 5 and 2 give the pair 2-5.
        if (j > int(i)) pairs.push_back({i, size_t(j)});
      }
  } else {
    if (size_t(fromIndex) >= objects.size() || size_t(toIndex) >= objects.size())
      return Fail(file + ": board has " + std::to_string(objects.size()) + " objects");
    TObjekt& pa = *objects[size_t(fromIndex)];
    TObjekt& pb = *objects[size_t(toIndex)];
    bool linked = false;
    for (TObjekt* q : pa.ConnectionList) linked = linked || q == &pb;
    // A pad paired with itself is refused even if it appears in its own connection list.
    if (fromIndex == toIndex || !linked)
      return Fail(file + ": objects " + from + " and " + to + " are not joined by a connection");
    pairs.push_back({size_t(fromIndex), size_t(toIndex)});
  }

  // Routing appends tracks; the pads keep their list positions.
  bool allFound = true;
  for (auto [i, j] : pairs) {
    TObjekt& pa = *objects[i];
    TObjekt& pb = *objects[j];
    bool linked = false;
    // The link is checked again before routing; a pair whose connection is no longer in pa's list
    // at this point is skipped and does not count against allFound.
    for (TObjekt* q : pa.ConnectionList) linked = linked || q == &pb;
    if (!linked) continue;
    // AutoRoute receives no pad arguments, so exactly these two pads are left selected before each
    // call.
    for (auto& o : objects) o->Selected = 0;
    pa.Selected = pb.Selected = 1;
    RouteCallbacks cb;
    const std::string label = std::to_string(i) + "-" + std::to_string(j) + ": ";
    // label is captured by reference and stays alive for this iteration's AutoRoute call; each
    // message prints as, for example, "3-7: " followed by its text.
    cb.status = [&](const Message& m) { std::printf("%s%s\n", label.c_str(), Text(m, ctx).c_str()); };
    RouteOutcome r = AutoRoute(p, params, cb);
    allFound = allFound && r.found;
  }
  // Clearing the selection here keeps the saved file free of the selection used for routing.
  for (auto& o : objects) o->Selected = 0;
  p.working.ActiveLayer = savedLayer;
  if (!SaveProject(out, p, ctx)) return kExitUsage;
  // The file is saved even when a pair was not found; that case exits with kExitFindings, exit 1
  // in the usage text.
  return allFound ? kExitOk : kExitFindings;
}

}  // namespace

TF_CLI_COMMAND("route", "autoroutes one connection or all of them and saves the result", kUsage, RunRoute,
               {kBoardOption,
                {"--from", "IDX", "list position of the first pad of the connection"},
                {"--to", "IDX", "list position of the second pad"},
                {"--all", "", "route every connection of the board"},
                {"--width", "MM", "track width, 0.1 to 9.9 (default 0.4)"},
                {"--clearance", "MM", "clearance to other copper, 0.1 to 9.9 (default 0.2)"},
                {"--layer", "C1|C2|I1|I2", "the copper layer to route on (default: the board's active layer)"},
                {"-o", "OUT.tfl", "the layout file to write"}});

}  // namespace tf::cli
