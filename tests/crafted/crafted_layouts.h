#pragma once
// Small hostile layouts: valid files whose geometry drives a naive job to quadratic work, huge
// output or the coordinate limits. Each family scales with n; tests run them small, benchmarks at
// three sizes to show the growth.
#include <cstddef>
#include <string>
#include <vector>

#include "model/projekt.h"

namespace tf::crafted {

enum class Crafted {
  PadsAtSpot,        // n drilled pads on one spot
  TracksAtSpot,      // n equal tracks on one spot
  OverlappingPads,   // n pads scattered over a square a few pads wide, all overlapping
  StarZone,          // a zone of n spiky points with pads around it
  ZigzagTrack,       // one track of n points zigzagging
  WideRings,         // n rings of radius 1 m whose pen is almost as wide
  RingAtLimit,       // n rings at the coordinate limit
  HatchedZoneAtLimit,  // n hatched zones spanning the coordinate range
  HugeBoard,         // an empty board n metres wide
};

struct CraftedFamily {
  Crafted kind;
  const char* name;
};
const std::vector<CraftedFamily>& CraftedFamilies();
// false when `name` names no family.
bool CraftedByName(const std::string& name, Crafted& out);

// A one-board project holding the family's layout of size n, shown.
TProjekt CraftedProject(Crafted kind, size_t n);

}  // namespace tf::crafted
