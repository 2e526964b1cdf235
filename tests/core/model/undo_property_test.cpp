// Random edit sequences: undoing every step returns each earlier board exactly, redoing returns
// the later ones, links included.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "model/clipboard.h"
#include "model/geometry.h"
#include "model/selection.h"
#include "model/undo.h"

using namespace tf;

namespace {

// Formats with %a, which writes the float's exact binary value, so any bit difference shows,
// including -0 against 0.
std::string FloatText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%a", double(v));
  return buf;
}

// Writes "-" for a null link, the target's list position when it is found, and DANGLING when
// IndexOf does not find it.
std::string LinkText(const ObjectList& list, const TObjekt* p) {
  if (!p) return "-";
  int i = IndexOf(list, p);
  return i < 0 ? "DANGLING" : std::to_string(i);
}

// Everything a snapshot keeps, with links as list positions. Selection is not kept by snapshots,
// and copies put zone vertices on whole units, so both are normalised here.
void Dump(const ObjectList& list, const ObjectList& owner, std::string& out) {
  // Strokes are dumped recursively against the same owner list, so their links also resolve to
  // board positions.
  for (const auto& o : list) {
    uint8_t head[kHeadSize];
    WriteHead(*o, head);
    // One head byte is zeroed before hex encoding, so states that differ only in that byte compare
    // equal.
    head[21] = 0;
    for (uint8_t b : head) out += "0123456789abcdef"[b >> 4], out += "0123456789abcdef"[b & 15];
    out += " P";
    for (const TFloatPoint& p : o->Points) {
      TFloatPoint q = o->Kind == kZone ? ToFloatPoint(RoundPoint(p)) : p;
      out += " " + FloatText(q.x) + "," + FloatText(q.y);
    }
    out += " G";
    for (int32_t g : o->Groups) out += " " + std::to_string(g);
    out += " T[" + o->Text + "] N[" + o->Name + "] C";
    for (const TObjekt* c : o->ConnectionList) out += " " + LinkText(owner, c);
    out += " F" + LinkText(owner, o->FromPad) + " " + LinkText(owner, o->ToPad);
    if (!o->Strokes.empty()) {
      out += " S{\n";
      Dump(o->Strokes, owner, out);
      out += "}";
    }
    out += "\n";
  }
}

std::string Fingerprint(const ObjectList& list) {
  std::string s;
  Dump(list, list, s);
  return s;
}

// Empty when equal, else the first differing object line of both.
std::string FirstDifference(const std::string& got, const std::string& want) {
  // This finds the first differing character, steps back to the start of its line, and prints that
  // line from both strings. The same offset works for both because they agree up to that point.
  // For example, "a\nbX\n" against "a\nbY\n" differs at 3, the line starts at 2, and the result
  // shows bX and bY.
  if (got == want) return {};
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  size_t line = got.rfind('\n', at == 0 ? 0 : at - 1);
  line = line == std::string::npos ? 0 : line + 1;
  return "got:  " + got.substr(line, got.find('\n', line) - line) + "\nwant: " +
         want.substr(line, want.find('\n', line) - line);
}

// Drives random edits on the shown board through a seeded mt19937, so every seed replays the same
// sequence.
class Editor {
 public:
  Editor(TProjekt& p, uint32_t seed) : p_(p), rng_(seed) {}

  ObjectList& Board() { return p_.Objects(); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // Returns a whole or half unit between -2000 and 2000.5.
  float Coord() { return float(Int(-2000, 2000)) + (Int(0, 1) ? 0.5f : 0.f); }
  // Needs a non-empty board, because Int(0, -1) would be asked for otherwise. RandomEdit checks
  // for that first.
  size_t Pick() { return size_t(Int(0, int(Board().size()) - 1)); }

  void AddRandomObject() {
    uint8_t layer = uint8_t(Int(1, 7));
    std::unique_ptr<TObjekt> o;
    switch (Int(0, 5)) {
      case 0:
      case 1: {
        o = Int(0, 1) ? NewTrack(Int(0, 50), layer) : NewZone(Int(0, 50), layer);
        int n = Int(2, 5);
        for (int i = 0; i < n; ++i) AddPoint(*o, {Coord(), Coord()});
        // Only tracks can be autorouted here, about one in four of them.
        o->Autorouted = o->Kind == kTrack && Int(0, 3) == 0;
        break;
      }
      case 2:
        o = NewPad({Coord(), Coord()}, layer, uint8_t(Int(1, 9)), float(Int(20, 80)), float(Int(0, 20)));
        o->Via = uint8_t(Int(0, 1));
        break;
      case 3: o = NewSmdPad({Int(-2000, 2000), Int(-2000, 2000)}, Int(10, 100), layer, Int(10, 100)); break;
      case 4:
        o = NewCircle({Int(-2000, 2000), Int(-2000, 2000)}, Int(50, 100), Int(0, 49), layer);
        o->Spokes = Int(0, 359);
        o->Width = Int(0, 359);
        o->Filled = uint8_t(Int(0, 1));
        break;
      default: {
        o = NewText({Coord(), Coord()}, "T" + std::to_string(Int(0, 99)), Int(0, 1), Int(0, 1), layer, 1, 1, 100,
                    Int(0, 359));
        int n = Int(1, 3);
        for (int i = 0; i < n; ++i) {
          auto s = NewTrack(12, layer);
          AddPoint(*s, {Coord(), Coord()});
          AddPoint(*s, {Coord(), Coord()});
          o->Strokes.push_back(std::move(s));
        }
      }
    }
    o->Clearance = Int(0, 60);
    if (Int(0, 4) == 0) o->Name = "net" + std::to_string(Int(0, 3));
    Board().push_back(std::move(o));
  }

  void SelectRandom() {
    DeselectAll(Board());
    // After the deselect, each object is selected with a chance of one in three.
    for (auto& o : Board()) o->Selected = Int(0, 2) == 0;
  }

  std::vector<TObjekt*> Pads() {
    std::vector<TObjekt*> pads;
    for (auto& o : Board())
      if (o->IsPadLike()) pads.push_back(o.get());
    return pads;
  }

  // One edit with its undo snapshot (the commands take their own).
  void RandomEdit() {
    // The undo test requires each call to add exactly one undo entry. The direct edits therefore
    // snapshot first, while the commands take their own.
    if (Board().empty()) {
      TakeSnapshot(p_);
      AddRandomObject();
      return;
    }
    TFloatPoint c{Coord(), Coord()};
    switch (Int(0, 11)) {
      case 0:
      case 1: TakeSnapshot(p_); AddRandomObject(); break;
      // The 0.25 moves the object off the half-unit grid that Coord uses.
      case 2: TakeSnapshot(p_); MoveObject(*Board()[Pick()], Int(-100, 100), Int(-100, 100) + 0.25); break;
      case 3: TakeSnapshot(p_); RotateObject(*Board()[Pick()], c, 45.0 * Int(1, 4)); break;
      case 4: TakeSnapshot(p_); MirrorObjectLR(*Board()[Pick()], c); break;
      case 5: TakeSnapshot(p_); MirrorObjectUD(*Board()[Pick()], c); break;
      case 6: TakeSnapshot(p_); GrowObject(*Board()[Pick()], Int(-10, 10)); break;
      case 7: SelectRandom(); DeleteCommand(p_, false); break;
      case 8: SelectRandom(); GroupCommand(p_); break;
      case 9: SelectRandom(); UngroupCommand(p_); break;
      case 10:
        SelectRandom();
        CopySelection(Board(), clipboard_);
        PasteClipboard(p_, clipboard_, {Coord(), Coord()});
        break;
      default: {
        // The snapshot comes before both early breaks, so a step that adds no link still counts as
        // one undo entry.
        TakeSnapshot(p_);
        auto pads = Pads();
        if (pads.size() < 2) break;
        TObjekt* a = pads[size_t(Int(0, int(pads.size()) - 1))];
        TObjekt* b = pads[size_t(Int(0, int(pads.size()) - 1))];
        if (a == b) break;
        // Links two different pads both ways and adds an autorouted track that points at both.
        // Undo must then rebuild these pointers too.
        a->ConnectionList.push_back(b);
        b->ConnectionList.push_back(a);
        auto t = NewTrack(20, kC1);
        AddPoint(*t, PadCentre(*a));
        AddPoint(*t, PadCentre(*b));
        t->Autorouted = 1;
        t->FromPad = a;
        t->ToPad = b;
        Board().push_back(std::move(t));
      }
    }
  }

 private:
  TProjekt& p_;
  std::mt19937 rng_;
  ClipboardList clipboard_;
};

TEST(UndoProperty, UndoAndRedoWalkBackAndForthThroughEveryState) {
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TProjekt p;
    // The limit is well above the 60 steps, so no entry is dropped and every state can be reached
    // again.
    p.undoLimit = 1000;
    NewProject(p, nullptr);
    Editor ed(p, seed);
    for (int i = 0; i < 15; ++i) ed.AddRandomObject();
    // Clearing the setup entries makes the starting board the oldest state. The undo after state 0
    // must then fail.
    p.ShownBoard().undo.clear();

    std::vector<std::string> states{Fingerprint(p.Objects())};
    const int steps = 60;
    for (int i = 0; i < steps; ++i) {
      ed.RandomEdit();
      states.push_back(Fingerprint(p.Objects()));
    }
    ASSERT_EQ(p.ShownBoard().undo.size(), size_t(steps));
    for (int i = steps - 1; i >= 0; --i) {
      ASSERT_TRUE(Undo(p));
      // States are compared in reverse order. Each undo must reproduce the fingerprint taken
      // before that step's edit.
      ASSERT_EQ(FirstDifference(Fingerprint(p.Objects()), states[size_t(i)]), "") << "after undoing to state " << i;
    }
    EXPECT_FALSE(Undo(p));
    for (int i = 1; i <= steps; ++i) {
      ASSERT_TRUE(Redo(p));
      ASSERT_EQ(FirstDifference(Fingerprint(p.Objects()), states[size_t(i)]), "") << "after redoing to state " << i;
    }
    EXPECT_FALSE(Redo(p));
  }
}

}  // namespace
