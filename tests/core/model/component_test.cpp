// Components in the model: undo keeps which objects form one component, a pasted copy is a
// component of its own, the side follows the copper.
#include <gtest/gtest.h>

#include "model/clipboard.h"
#include "model/component.h"
#include "model/selection.h"
#include "model/undo.h"

namespace tf {
namespace {

// The two pins are SMD pads at x 1200 and 1400. They share one Component object and one group, and
// the tests use that shared pointer as the component's identity.
void AddResistor(ObjectList& list, const std::string& ref, uint8_t copper, int32_t group) {
  auto part = std::make_shared<const Component>(Component{ref, "10k", "R_0805", {}});
  for (int pin = 1; pin <= 2; ++pin) {
    auto pad = NewSmdPad({1000 + 200 * pin, -1000}, 120, copper, 130);
    pad->Pin = std::to_string(pin);
    pad->Part = part;
    AddGroup(*pad, group);
    list.push_back(std::move(pad));
  }
}

TEST(Component, UndoRestoresMembershipAndPins) {
  TProjekt p;
  AddBoard(p, "Board 1");
  AddResistor(p.Objects(), "R1", kC1, 1);
  p.Objects().push_back(NewCircle({0, 0}, 50, 0, kS1));
  // The snapshot is taken before the pin rename and the removal of Part. Undo must bring back both
  // the pin names and the shared Part pointer.
  TakeSnapshot(p);
  p.Objects()[0]->Pin = "9";
  p.Objects()[1]->Part.reset();
  ASSERT_TRUE(Undo(p));
  const ObjectList& list = p.Objects();
  ASSERT_EQ(list.size(), 3u);
  ASSERT_TRUE(list[0]->Part && list[1]->Part);
  EXPECT_EQ(list[0]->Part, list[1]->Part);
  EXPECT_FALSE(list[2]->Part);
  EXPECT_EQ(list[0]->Pin, "1");
  EXPECT_EQ(list[1]->Pin, "2");
}

TEST(Component, PastedCopyIsAComponentOfItsOwn) {
  TProjekt p;
  AddBoard(p, "Board 1");
  AddResistor(p.Objects(), "R1", kC1, 1);
  SelectObject(p.Objects(), 0, true);
  ClipboardList clip;
  CopySelection(p.Objects(), clip);
  // PasteClipboard returns the index of the first pasted object. The copy keeps the reference R1
  // but gets its own Component, so there are two components.
  size_t first = PasteClipboard(p, clip, {500, 0});
  const ObjectList& list = p.Objects();
  ASSERT_EQ(list.size(), 4u);
  ASSERT_EQ(ListComponents(list).size(), 2u);
  EXPECT_EQ(list[first]->Part, list[first + 1]->Part);
  EXPECT_NE(list[first]->Part, list[0]->Part);
  EXPECT_EQ(ComponentMembers(list, list[0]->Part.get()), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(list[first]->Part->Reference, "R1");
}

// Whether a component is on the bottom follows its pads' copper layer: kC1 is top and kC2 is
// bottom. An unknown reference gives nullptr.
TEST(Component, SideFollowsTheCopper) {
  ObjectList list;
  AddResistor(list, "R1", kC1, 1);
  AddResistor(list, "R2", kC2, 2);
  EXPECT_FALSE(ComponentOnBottom(list, FindComponent(list, "R1")));
  EXPECT_TRUE(ComponentOnBottom(list, FindComponent(list, "R2")));
  EXPECT_EQ(FindComponent(list, "R3"), nullptr);
}

}  // namespace
}  // namespace tf
