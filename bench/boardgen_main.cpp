// boardgen N SEED OUT [--ground-plane]: writes a synthetic board of N objects as a gEDA .pcb file,
// or as our own layout file when OUT ends in .tfl. With --ground-plane the plane of C2 is on and
// zones join it; the list position of the first zone is printed as the start of plane walks.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "boardgen/boardgen.h"
#include "files/layout_file.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool plane = argc == 5 && std::string(argv[4]) == "--ground-plane";
  if (argc != 4 && !plane) {
    std::fprintf(stderr, "usage: boardgen N SEED OUT.pcb|OUT.tfl [--ground-plane]\n");
    return 2;
  }
  char* end = nullptr;
  unsigned long long n = std::strtoull(argv[1], &end, 10);
  if (!end || *end || n == 0) {
    std::fprintf(stderr, "boardgen: N must be a positive number, not '%s'\n", argv[1]);
    return 2;
  }
  unsigned long seed = std::strtoul(argv[2], &end, 10);
  if (!end || *end) {
    std::fprintf(stderr, "boardgen: SEED must be a number, not '%s'\n", argv[2]);
    return 2;
  }
  std::string out = argv[3];
  tf::TProjekt p = tf::boardgen::GenerateProject(size_t(n), uint32_t(seed));
  if (plane) {
    size_t start = tf::boardgen::WithGroundPlane(p.boards[0].rec);
    p.working.GroundPlaneLayers = p.boards[0].rec.GroundPlaneLayers;
    std::printf("plane walk start: %zu\n", start);
  }
  if (EndsWith(out, ".tfl")) {
    tf::WriteResult r = tf::WriteLayout(p, out, /*backupMode=*/true);
    if (!r.ok) {
      std::fprintf(stderr, "boardgen: %s\n", tf::Tr(r.error, tf::kLangEn).c_str());
      return 2;
    }
  } else {
    std::string error;
    if (!tf::boardgen::WritePcb(p.boards[0].rec, out, &error)) {
      std::fprintf(stderr, "boardgen: %s\n", error.c_str());
      return 2;
    }
  }
  std::printf("%s: %llu objects, board %d x %d\n", out.c_str(), n, p.boards[0].rec.SizeX, p.boards[0].rec.SizeY);
  return 0;
}
