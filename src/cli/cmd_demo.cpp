// The command-line demonstration: builds a small project in code and prints its summary.
#include <cstdio>

#include "cli/cli.h"
#include "model/geometry.h"
#include "model/projekt.h"

namespace tf::cli {
namespace {

int RunDemo(Context& ctx) {
  TProjekt p;
  p.language = ctx.language;
  NewProject(p, nullptr);
  ObjectList& objs = p.Objects();
  // The pads link to each other through raw pointers taken before the moves; moving the owning
  // pointers into the list keeps the objects where they are.
  auto a = NewPad({1000, -1000}, kC2, kShapeRound, 90, 30);
  auto b = NewPad({3000, -1000}, kC2, kShapeOctagon, 90, 30);
  a->ConnectionList.push_back(b.get());
  b->ConnectionList.push_back(a.get());
  objs.push_back(std::move(a));
  objs.push_back(std::move(b));
  auto t = NewTrack(80, kC2);
  AddPoint(*t, {1000, -3000});
  AddPoint(*t, {3000, -3000});
  objs.push_back(std::move(t));
  std::printf("Traceforge demo project\n");
  for (const Board& board : p.boards) {
    // Sizes are divided by 100 and printed as millimetres, e.g. 16000 prints as 160.0.
    std::printf("board \"%s\": %.1f x %.1f mm, %zu objects\n", board.Name().c_str(), board.rec.SizeX / 100.0,
                board.rec.SizeY / 100.0, board.rec.Objects.size());
    for (const auto& o : board.rec.Objects) {
      // Called with its default arguments, unlike MoveSelectionBy, which passes a layer context.
      IntRect r = BoundingRect(*o);
      std::printf("  kind %d on layer %d, bounds (%d, %d)-(%d, %d)\n", o->Kind, o->Layer, r.Left, r.Top, r.Right,
                  r.Bottom);
    }
  }
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("demo", "prints a summary of a demo project built in code", "demo", RunDemo, {});

}  // namespace tf::cli
