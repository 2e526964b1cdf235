// crafted-layouts FAMILY N OUT.tfl: writes one hostile layout (crafted_layouts.h), for the
// command-line runs of scripts/crafted_runs.sh and for trying a job by hand.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "crafted/crafted_layouts.h"
#include "files/layout_file.h"

int main(int argc, char** argv) {
  tf::crafted::Crafted kind;
  char* end = nullptr;
  const unsigned long long n = argc == 4 ? std::strtoull(argv[2], &end, 10) : 0;
  if (argc != 4 || !tf::crafted::CraftedByName(argv[1], kind) || !end || *end) {
    std::fprintf(stderr, "usage: crafted-layouts FAMILY N OUT.tfl\nfamilies:");
    for (const auto& f : tf::crafted::CraftedFamilies()) std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  tf::TProjekt p = tf::crafted::CraftedProject(kind, size_t(n));
  const tf::WriteResult r = tf::WriteLayout(p, argv[3], /*backupMode=*/true);
  if (!r.ok) {
    std::fprintf(stderr, "crafted-layouts: %s\n", tf::Tr(r.error, tf::kLangEn).c_str());
    return 2;
  }
  return 0;
}
