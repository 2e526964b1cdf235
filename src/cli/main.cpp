#include <cstdio>
#include <string>

#include "model/geometry.h"
#include "model/projekt.h"

int main(int argc, char** argv) {
  using namespace tf;
  std::string cmd = argc > 1 ? argv[1] : "demo";
  TProjekt p;
  NewProject(p, nullptr);
  auto pad = NewPad({1000, -1000}, kC2, kShapeRound, 90, 30);
  p.Objects().push_back(std::move(pad));
  std::printf("%s: %zu board(s), %zu object(s) on \"%s\"\n", cmd.c_str(), p.boards.size(), p.Objects().size(),
              p.ShownBoard().Name().c_str());
  return 0;
}
