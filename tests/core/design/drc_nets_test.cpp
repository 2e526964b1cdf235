// The net checks of the design rule check: a track joining two nets is a short, a net whose pads
// copper does not join is unrouted; boards without nets get neither; the probe names the net.
#include <gtest/gtest.h>

#include "connect/continuity.h"
#include "connect/copper_clusters.h"
#include "connect/drc.h"

namespace tf {
namespace {

TObjekt& Pad(ObjectList& list, int32_t x, const std::string& net) {
  list.push_back(NewSmdPad({x, -1000}, 100, kC1, 100));
  list.back()->Net = net;
  list.back()->Clearance = kDefaultClearance;
  return *list.back();
}

void Track(ObjectList& list, int32_t x0, int32_t x1) {
  list.push_back(NewTrack(30, kC1));
  AddIntPoint(*list.back(), {x0, -1000});
  AddIntPoint(*list.back(), {x1, -1000});
}

std::vector<std::string> NetFindings(ObjectList& list) {
  BoardSettings board;
  DrcLimits limits;
  std::vector<std::string> out;
  for (const DrcFinding& f : RunDrc(list, board, limits, DrcCompleteArea(board)).findings)
    if (f.kind == kDrcNetShort || f.kind == kDrcUnrouted) out.push_back(Tr(f.text, kLangEn));
  return out;
}

TEST(DrcNets, ShortsAndUnroutedNets) {
  ObjectList list;
  Pad(list, 1000, "GND");
  Pad(list, 2000, "GND");
  Pad(list, 3000, "VCC");
  Pad(list, 5000, "VCC");
  Pad(list, 7000, "SIG");
  EXPECT_EQ(NetFindings(list), (std::vector<std::string>{"Unrouted connection of net GND",
                                                         "Unrouted connection of net VCC"}));
  Track(list, 1000, 2000);  // GND routed
  Track(list, 3000, 5000);  // VCC routed
  EXPECT_TRUE(NetFindings(list).empty());
  Track(list, 5000, 7000);  // VCC now also touches SIG
  EXPECT_EQ(NetFindings(list), (std::vector<std::string>{"Short between nets SIG and VCC"}));

  // The probe reached both nets.
  BoardSettings board;
  TestProbe(list, board, 2);
  EXPECT_EQ(SelectedNets(list), (std::vector<std::string>{"SIG", "VCC"}));

  // Without nets the checks say nothing, however the copper runs.
  for (auto& o : list) o->Net.clear();
  EXPECT_TRUE(NetFindings(list).empty());
}

}  // namespace
}  // namespace tf
