// Selection, groups, names, clipboard and the enabled state of commands.
#include <gtest/gtest.h>

#include "model/clipboard.h"
#include "model/command_state.h"
#include "model/selection.h"
#include "model/undo.h"

using namespace tf;

namespace {

// Builds a round pad at (x, 0) on kC1 and gives it the listed group ids. The tests treat the last
// id as the outermost group, since grouping appends the new id at the end.
std::unique_ptr<TObjekt> Pad(float x, std::vector<int32_t> groups = {}) {
  auto p = NewPad({x, 0}, kC1, kShapeRound, 30, 10);
  p->Groups = std::move(groups);
  return p;
}

// Returns the Selected flag of every object in list order, so one comparison checks the whole
// selection state.
std::vector<uint8_t> Flags(const ObjectList& l) {
  std::vector<uint8_t> f;
  for (const auto& o : l) f.push_back(o->Selected);
  return f;
}

// Clears the selection before setting the listed indices, so an empty list leaves nothing
// selected.
void Select(ObjectList& l, std::initializer_list<size_t> which) {
  DeselectAll(l);
  for (size_t i : which) l[i]->Selected = 1;
}

TEST(SelectObject, FollowsTheOutermostGroupUnlessAlt) {
  ObjectList l;
  l.push_back(Pad(0, {4, 9}));
  l.push_back(Pad(1, {9}));
  l.push_back(Pad(2, {4}));  // inner id equal to another's outer id does not count
  l.push_back(Pad(3, {9}));
  // Object 1's outermost id is 9, so objects 0 and 3 join it. Object 2 holds 4 only as its
  // outermost id, and 4 is merely object 0's inner id. The changed list starts with the clicked
  // index and then gives the others in list order.
  auto changed = SelectObject(l, 1, true);
  EXPECT_EQ(Flags(l), (std::vector<uint8_t>{1, 1, 0, 1}));
  EXPECT_EQ(changed, (std::vector<size_t>{1, 0, 3}));
  EXPECT_TRUE(SelectObject(l, 1, true).empty());  // already on: nothing happens
  DeselectAll(l);
  // With alt set, only the clicked object is selected, even though it shares group 9 with objects
  // 0 and 1.
  SelectObject(l, 3, true, /*alt=*/true);
  EXPECT_EQ(Flags(l), (std::vector<uint8_t>{0, 0, 0, 1}));
}

TEST(SelectAll, OnlyShownObjects) {
  ObjectList l;
  l.push_back(Pad(0));
  l.push_back(NewCircle({0, 0}, 10, 0, kS2));
  LayerContext ctx;
  // The visibility array is indexed by layer minus one, so this hides layer kS2 and the circle on
  // it stays unselected.
  ctx.visible[kS2 - 1] = 0;
  SelectAll(l, ctx);
  EXPECT_EQ(Flags(l), (std::vector<uint8_t>{1, 0}));
}

TEST(Groups, GroupingRules) {
  ObjectList l;
  l.push_back(Pad(0, {2}));
  l.push_back(Pad(1, {2}));
  l.push_back(Pad(2));
  l.push_back(Pad(3, {1, 5}));
  // The largest id on any object is 5, so the next one is 6. An empty list starts at 1, as the
  // last check shows.
  EXPECT_EQ(NextGroupId(l), 6);

  Select(l, {0, 1});  // already one outermost group
  // Both selected objects share outermost group 2, so grouping would add nothing and returns
  // false.
  EXPECT_FALSE(GroupSelection(l));
  Select(l, {2});  // a single object
  EXPECT_FALSE(GroupSelection(l));
  EXPECT_TRUE(l[2]->Groups.empty());

  // The new id 6 is appended to every selected object. The unselected l[3] keeps its ids
  // untouched.
  Select(l, {0, 1, 2});  // ungrouped + grouped: the old group nests inside the new one
  EXPECT_TRUE(GroupSelection(l));
  EXPECT_EQ(l[0]->Groups, (std::vector<int32_t>{2, 6}));
  EXPECT_EQ(l[2]->Groups, (std::vector<int32_t>{6}));
  EXPECT_EQ(l[3]->Groups, (std::vector<int32_t>{1, 5}));

  // Only the last id of each selected object is removed, and the indices of all changed objects
  // are returned.
  auto changed = UngroupSelection(l);  // only the outermost level goes
  EXPECT_EQ(changed, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(l[0]->Groups, (std::vector<int32_t>{2}));
  EXPECT_TRUE(l[2]->Groups.empty());
  EXPECT_EQ(NextGroupId(ObjectList{}), 1);
}

// The distinct ids on the board map to 1, 2, 3 in their old order, and equal ids stay equal. For
// example, kMin, -7 and kMax become 1, 2 and 3. The far-apart case shows the mapping is by rank,
// not by distance: 2 becomes 1 and 1000000 becomes 2.
TEST(Groups, RenumberKeepsOrderAndEquality) {
  constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  struct Case {
    std::vector<int32_t> a, b, c;     // ids before
    std::vector<int32_t> ra, rb, rc;  // after
  };
  const Case cases[] = {
      {{3, 5}, {1}, {5}, {2, 3}, {1}, {3}},                  // close together
      {{kMax, -7}, {kMin}, {-7}, {3, 2}, {1}, {2}},          // the whole int range apart
      {{1000000, 2}, {}, {2, 1000000}, {2, 1}, {}, {1, 2}},  // far apart, few
  };
  for (const Case& k : cases) {
    ObjectList l;
    l.push_back(Pad(0, k.a));
    l.push_back(Pad(1, k.b));
    l.push_back(Pad(2, k.c));
    RenumberGroups(l);
    EXPECT_EQ(l[0]->Groups, k.ra);
    EXPECT_EQ(l[1]->Groups, k.rb);
    EXPECT_EQ(l[2]->Groups, k.rc);
  }
}

// Starts a new project and replaces the shown board's objects with the given list.
TProjekt BoardWith(ObjectList objects) {
  TProjekt p;
  NewProject(p, nullptr);
  p.Objects() = std::move(objects);
  return p;
}

// Two connected pads and a loose track.
ObjectList ConnectedPair() {
  // Index 0 is a pad at x 0, index 1 is a pad at x 100, and they are linked both ways. Index 2 is
  // a track over the same span with no links.
  ObjectList l;
  l.push_back(Pad(0));
  l.push_back(Pad(100));
  l[0]->ConnectionList = {l[1].get()};
  l[1]->ConnectionList = {l[0].get()};
  auto t = NewTrack(10, kC1);
  AddPoint(*t, {0, 0});
  AddPoint(*t, {100, 0});
  l.push_back(std::move(t));
  return l;
}

TEST(Clipboard, CopyAndPasteKeepConnectionsAmongCopies) {
  TProjekt p = BoardWith(ConnectedPair());
  ClipboardList clip;
  Select(p.Objects(), {0, 1});
  // Links between copied objects are repointed to the copies in the clipboard.
  CopySelection(p.Objects(), clip);
  ASSERT_EQ(clip.size(), 2u);
  EXPECT_EQ(clip[0]->ConnectionList, (std::vector<TObjekt*>{clip[1].get()}));

  // The copies are appended after the three originals, and the index of the first one is returned.
  // Only the pasted objects end up selected. Each pasted point moves by the same offset as the
  // first object's position, shown here by a pad point at x -30.
  size_t first = PasteClipboard(p, clip, {0, 500});
  ObjectList& b = p.Objects();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(Flags(b), (std::vector<uint8_t>{0, 0, 0, 1, 1}));
  EXPECT_EQ(b[3]->Pos, (TFloatPoint{0, 500}));
  EXPECT_EQ(b[3]->Points[0], (TFloatPoint{-30, 500}));
  EXPECT_EQ(b[3]->ConnectionList, (std::vector<TObjekt*>{b[4].get()}));
  EXPECT_EQ(b[4]->ConnectionList, (std::vector<TObjekt*>{b[3].get()}));
  EXPECT_EQ(b[0]->ConnectionList, (std::vector<TObjekt*>{b[1].get()}));  // originals untouched
  // The board had no groups before, so the next free id, 1, becomes the pasted group.
  EXPECT_EQ(b[3]->Groups, (std::vector<int32_t>{1}));  // two pasted objects become one group
  EXPECT_EQ(p.ShownBoard().undo.size(), 1u);  // the paste is one step

  // Only one pad of the pair: no connection.
  Select(b, {0});
  // The clipboard now holds only the lone pad, and its link to the uncopied partner is dropped.
  CopySelection(b, clip);
  EXPECT_TRUE(clip[0]->ConnectionList.empty());
}

TEST(Clipboard, PastingTwiceGivesSeparateGroups) {
  TProjekt p = BoardWith(ConnectedPair());
  ClipboardList clip;
  Select(p.Objects(), {0, 2});
  CopySelection(p.Objects(), clip);
  PasteClipboard(p, clip, {0, 100});
  PasteClipboard(p, clip, {0, 200});
  ObjectList& b = p.Objects();
  ASSERT_EQ(b.size(), 7u);
  // Each paste forms its own group, with a different outermost id. The selection follows the later
  // paste.
  EXPECT_EQ(b[3]->Groups, b[4]->Groups);
  EXPECT_EQ(b[5]->Groups, b[6]->Groups);
  EXPECT_NE(b[3]->Groups.back(), b[5]->Groups.back());
  EXPECT_EQ(Flags(b), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 1}));
}

TEST(Clipboard, CutThenPasteRestoresGroupStructure) {
  ObjectList l = ConnectedPair();
  l[0]->Groups = {7, 8};
  l[1]->Groups = {8};
  l.push_back(Pad(500, {3}));
  TProjekt p = BoardWith(std::move(l));
  ClipboardList clip;
  Select(p.Objects(), {0, 1});
  // Two objects are cut, leaving the track and the pad at x 500 on the board.
  EXPECT_EQ(CutSelection(p, clip, false), 2u);
  EXPECT_EQ(p.Objects().size(), 2u);
  PasteClipboard(p, clip, {1000, 0});
  ObjectList& b = p.Objects();
  ASSERT_EQ(b.size(), 4u);
  // Renumbered: 3 -> 1, pasted 7+a, 8+a -> 2, 3; still nested and still one outermost group.
  EXPECT_EQ(b[1]->Groups, (std::vector<int32_t>{1}));
  EXPECT_EQ(b[2]->Groups, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(b[3]->Groups, (std::vector<int32_t>{3}));
  // The link between the pasted pads points at the new records, not at the cut ones.
  EXPECT_EQ(b[2]->ConnectionList, (std::vector<TObjekt*>{b[3].get()}));
  EXPECT_EQ(b[2]->Pos.x, 1000);
}

TEST(Commands, DeleteDoesNothingInTheConnectionTool) {
  TProjekt p = BoardWith(ConnectedPair());
  Select(p.Objects(), {1});
  size_t undo = p.ShownBoard().undo.size();
  // With the connection tool active, nothing is deleted and no undo step is recorded.
  EXPECT_EQ(DeleteCommand(p, true), 0u);
  EXPECT_EQ(p.ShownBoard().undo.size(), undo);
  EXPECT_EQ(DeleteCommand(p, false), 1u);
  // Deleting pad 1 also removes it from pad 0's connection list. A single undo restores all three
  // objects.
  EXPECT_TRUE(p.Objects()[0]->ConnectionList.empty());
  EXPECT_TRUE(Undo(p));
  EXPECT_EQ(p.Objects().size(), 3u);
}

TEST(Names, NameAndSelectByName) {
  ObjectList l = ConnectedPair();
  Select(l, {1, 2});
  // None of the selected objects has a name yet, so no name is suggested.
  EXPECT_EQ(SuggestedName(l), "");
  NameSelection(l, "  GND \t");
  EXPECT_EQ(l[1]->Name, "GND");
  EXPECT_EQ(l[2]->Name, "GND");
  l[0]->Name = "VCC";
  Select(l, {});
  // With an index of 0 or more, that object's name is returned. With -1, the selected object's
  // name is returned, which is empty when nothing is selected.
  EXPECT_EQ(RememberedName(l, 0), "VCC");
  EXPECT_EQ(RememberedName(l, -1), "");
  Select(l, {2});
  EXPECT_EQ(RememberedName(l, -1), "GND");
  EXPECT_EQ(Tr(SelectByNameCaption("GND"), kLangFr), "Sélectionnez: GND");

  Select(l, {0});
  // The selection is replaced by the objects whose names match exactly. Deselected index 0 is also
  // reported as changed.
  auto changed = SelectByName(l, "GND");
  EXPECT_EQ(Flags(l), (std::vector<uint8_t>{0, 1, 1}));
  EXPECT_EQ(changed, (std::vector<size_t>{0, 1, 2}));
  SelectByName(l, "gnd");  // case matters
  EXPECT_EQ(Flags(l), (std::vector<uint8_t>{0, 0, 0}));
  // Nothing is selected after the failed match, so this call changes nothing.
  NameSelection(l, "");
  Select(l, {1});
  // A name of only spaces trims to empty and clears l[1]'s name.
  NameSelection(l, "   ");
  EXPECT_TRUE(l[1]->Name.empty());
}

TEST(Selection, KindsQuery) {
  ObjectList l = ConnectedPair();
  l.push_back(NewSmdPad({0, 0}, 10, kC1, 10));
  l.push_back(NewPad({0, 0}, kS1, kShapeRound, 10, 5));
  // Object 4 is a pad on kS1, so it counts as a pad but not as a copper or SMD pad.
  Select(l, {4});
  SelectionKinds k = SelectedKinds(l);
  EXPECT_TRUE(k.pad);
  EXPECT_FALSE(k.copperPad);
  EXPECT_FALSE(k.smdPad);
  Select(l, {0, 2, 3});
  k = SelectedKinds(l);
  EXPECT_TRUE(k.any && k.pad && k.copperPad && k.trackOrZone && k.smdPad);
  EXPECT_FALSE(k.circle);
}

TEST(CommandStates, FollowTheBoardClipboardAndLists) {
  TProjekt p;
  NewProject(p, nullptr);
  ClipboardList clip;
  // On a fresh board with an empty clipboard, every command checked here is off.
  CommandSet s = CommandStates(p, clip);
  EXPECT_FALSE(s.Has(Command::Copy));
  EXPECT_FALSE(s.Has(Command::Paste));
  EXPECT_FALSE(s.Has(Command::SelectAll));
  EXPECT_FALSE(s.Has(Command::Undo));  // a board just shown has nothing to undo
  EXPECT_FALSE(s.Has(Command::Redo));
  EXPECT_FALSE(s.Has(Command::DeleteBoard));
  EXPECT_FALSE(s.Has(Command::PreviousZoom));

  p.Objects() = ConnectedPair();
  p.ShownBoard().zoomHistory.push_back({});
  s = CommandStates(p, clip);
  EXPECT_TRUE(s.Has(Command::SelectAll));
  EXPECT_TRUE(s.Has(Command::ZoomToAll));
  // These depend only on the board holding objects, and the pushed zoom entry enables
  // PreviousZoom.
  EXPECT_TRUE(s.Has(Command::RemoveSurplusConnections));  // selected or not
  EXPECT_TRUE(s.Has(Command::PreviousZoom));

  Select(p.Objects(), {2});
  // One selected track turns on the editing commands. The filled clipboard turns on Paste, but
  // Group needs more than one object.
  CopySelection(p.Objects(), clip);
  s = CommandStates(p, clip);
  for (Command c : {Command::Copy, Command::Cut, Command::Delete, Command::Duplicate, Command::Tile, Command::Rotate,
                    Command::MirrorLR, Command::MirrorUD, Command::AlignToGrid, Command::ChangeLayer,
                    Command::SetToLayer, Command::Name, Command::ZoomToSelection, Command::Paste})
    EXPECT_TRUE(s.Has(c)) << int(c);
  EXPECT_FALSE(s.Has(Command::Group));

  // A second board turns on the board-moving and deleting commands. The new board starts with no
  // selection, while the clipboard still allows Paste.
  NewBoardCommand(p);
  s = CommandStates(p, clip);
  for (Command c : {Command::DeleteBoard, Command::MoveBoardToEnd, Command::MoveBoardRight, Command::MoveBoardToStart,
                    Command::MoveBoardLeft})
    EXPECT_TRUE(s.Has(c)) << int(c);
  EXPECT_FALSE(s.Has(Command::Copy));  // the new board has no selection
  EXPECT_TRUE(s.Has(Command::Paste));
}

TEST(CommandStates, GroupAndUngroup) {
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> groups;  // of the selected objects, in list order
    bool group, ungroup;
  } cases[] = {
      {"two loose", {{}, {}}, true, false},
      {"one loose", {{}}, false, false},
      {"one whole group", {{3}, {1, 3}}, false, true},
      {"two groups", {{3}, {3}, {4}}, true, true},
      {"group and loose", {{3}, {3}, {}}, true, true},
      // The first grouped object does not count: one grouped + one loose is not enough.
      {"single grouped and loose", {{3}, {}}, false, true},
      {"loose then single grouped", {{}, {3}}, false, true},
  };
  for (const Case& c : cases) {
    ObjectList l;
    for (size_t i = 0; i < c.groups.size(); ++i) {
      l.push_back(Pad(float(i), c.groups[i]));
      l.back()->Selected = 1;
    }
    TProjekt p = BoardWith(std::move(l));
    // The test expects Group and AlignTool to switch on and off together in every case, with an
    // empty clipboard.
    CommandSet s = CommandStates(p, {});
    EXPECT_EQ(s.Has(Command::Group), c.group) << c.what;
    EXPECT_EQ(s.Has(Command::AlignTool), c.group) << c.what;
    EXPECT_EQ(s.Has(Command::Ungroup), c.ungroup) << c.what;
  }
}

}  // namespace
