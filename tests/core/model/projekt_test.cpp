// Boards and project: adding, naming, switching, copying, deleting, moving and clearing; undo.
#include <gtest/gtest.h>

#include "model/projekt.h"
#include "model/undo.h"

using namespace tf;

namespace {

// Sets the language before NewProject, so the first board's default name is already in that
// language, as NamesPerLanguage relies on.
TProjekt OneBoardProject(int language = kLangEn) {
  TProjekt p;
  p.language = language;
  NewProject(p, nullptr);
  return p;
}

std::vector<std::string> Names(const TProjekt& p) {
  std::vector<std::string> n;
  for (const Board& b : p.boards) n.push_back(b.Name());
  return n;
}

TEST(Boards, NamesPerLanguage) {
  struct Case {
    int lang;
    const char* first;
    const char* second;
    const char* copy;
    const char* added;
  } cases[] = {
      {kLangEn, "Board 1", "Board 2", "Copy of Board 2", "A new Board named \"Board 2\" was added."},
      {kLangZh, "印刷板 1", "印刷板2", "复制印刷板2", "印刷板名称为“印刷板2”已增加！"},
      {kLangFr, "Carte 1", "Carte 2", "Copie de Carte 2", "Une nouvelle platine nommée \"Carte 2\" a été ajoutée."},
  };
  // Each language gets a fresh project, so board numbering and the modified flag start over for
  // every case.
  for (const Case& c : cases) {
    TProjekt p = OneBoardProject(c.lang);
    EXPECT_EQ(p.boards[0].tabName, std::string(c.first) + " ");
    EXPECT_FALSE(p.modified);
    // The returned message is translated afterwards with Tr. Adding a board sets modified and
    // shows the new board at index 1.
    Message m = NewBoardCommand(p);
    EXPECT_EQ(Tr(m, c.lang), c.added);
    EXPECT_TRUE(p.modified);
    EXPECT_EQ(p.shown, 1);
    // The copy takes the shown board's name ("Copy of Board 2") and is appended after the existing
    // boards.
    CopyBoard(p);
    EXPECT_EQ(Names(p), (std::vector<std::string>{c.first, c.second, c.copy}));
  }
}

// New names take the board count plus one, not the highest number in use. After Board 2 is
// deleted, three boards remain, so the next board is named "Board 4" again, and duplicate names
// are allowed.
TEST(Boards, NumberingFollowsTheBoardCount) {
  TProjekt p = OneBoardProject();
  NewBoardCommand(p);
  NewBoardCommand(p);
  NewBoardCommand(p);
  EXPECT_EQ(p.boards.back().Name(), "Board 4");
  // Index 1 is Board 2, so the delete below removes it.
  ShowBoard(p, 1);
  // An answer of true confirms the deletion. An empty message means nothing was refused.
  EXPECT_TRUE(DeleteBoardCommand(p, [](const Message&) { return true; }).empty());
  NewBoardCommand(p);
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Board 1", "Board 3", "Board 4", "Board 4"}));
}

TEST(Boards, DeleteAsksAndRefusesTheLastBoard) {
  TProjekt p = OneBoardProject();
  // With one board left, the refusal comes before any question, so the callback must not run.
  Message refused = DeleteBoardCommand(p, [](const Message&) -> bool { ADD_FAILURE() << "no question expected"; return true; });
  EXPECT_EQ(Tr(refused, kLangEn), "A project must at least contains one board.");
  EXPECT_EQ(p.boards.size(), 1u);

  NewBoardCommand(p);
  p.modified = false;
  std::string asked;
  // The board name inside the French question stays "Board 2", because the name was given when the
  // board was created in English.
  DeleteBoardCommand(p, [&](const Message& q) {
    asked = Tr(q, kLangFr);
    return false;
  });
  EXPECT_EQ(asked, "Effacer carte \"Board 2\" ?");
  EXPECT_EQ(p.boards.size(), 2u);
  EXPECT_TRUE(p.modified);  // set whatever the answer

  // Deleting the shown last board moves shown back to index 0.
  DeleteBoardCommand(p, [](const Message&) { return true; });
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Board 1"}));
  EXPECT_EQ(p.shown, 0);
}

TEST(Boards, DeletingAnotherBoardKeepsTheShownOne) {
  TProjekt p = OneBoardProject();
  NewBoardCommand(p);
  NewBoardCommand(p);
  p.working.SizeX = 777;  // unsaved working settings of the shown board 3
  // Deleting index 0 shifts Board 3 from index 2 to 1. shown follows it, and the working settings
  // are not reloaded from the board.
  DeleteBoard(p, 0);
  EXPECT_EQ(p.ShownBoard().Name(), "Board 3");
  EXPECT_EQ(p.working.SizeX, 777);
}

TEST(Boards, SwitchingRestoresEachBoardsSettingsAndSnapshots) {
  TProjekt p = OneBoardProject();
  p.working.Zoom = 0.5;
  p.working.ScrollX = 12;
  p.working.GridStep = 50;
  p.working.ActiveLayer = kC1;
  p.working.LayerVisible[3] = 0;
  // Adding a board stores the current working settings into board 0 first, then gives the new
  // board defaults.
  NewBoardCommand(p);
  EXPECT_EQ(p.working, BoardSettings{});  // new board: defaults
  p.working.Zoom = 2;
  size_t undoBefore = p.boards[0].undo.size();
  ShowBoard(p, 0);
  EXPECT_EQ(p.working.Zoom, 0.5);
  EXPECT_EQ(p.working.ScrollX, 12);
  EXPECT_EQ(p.working.GridStep, 50);
  EXPECT_EQ(p.working.ActiveLayer, kC1);
  EXPECT_EQ(p.working.LayerVisible[3], 0);
  EXPECT_EQ(p.boards[0].undo.size(), undoBefore);  // showing a board is no change to undo
  // Board 1's Zoom of 2 was stored when board 0 was shown, and is restored here.
  ShowBoard(p, 1);
  EXPECT_EQ(p.working.Zoom, 2);
}

TEST(Boards, CopyKeepsConnectionsAndIsIndependent) {
  TProjekt p = OneBoardProject();
  p.working.SizeX = 5000;
  // Objects() is the shown board's object list.
  ObjectList& src = p.Objects();
  src.push_back(NewPad({0, 0}, kC1, kShapeRound, 30, 10));
  src.push_back(NewPad({100, 0}, kC1, kShapeRound, 30, 10));
  // The pads point at each other. The copy must point at its own new objects, not at these.
  src[0]->ConnectionList = {src[1].get()};
  src[1]->ConnectionList = {src[0].get()};
  // CopyBoard returns the new board's index, shows it, and carries over the working settings.
  int copy = CopyBoard(p);
  ASSERT_EQ(copy, 1);
  EXPECT_EQ(p.shown, 1);
  EXPECT_EQ(p.working.SizeX, 5000);
  ObjectList& dst = p.boards[1].rec.Objects;
  ASSERT_EQ(dst.size(), 2u);
  EXPECT_EQ(dst[0]->ConnectionList, (std::vector<TObjekt*>{dst[1].get()}));
  EXPECT_EQ(dst[1]->ConnectionList, (std::vector<TObjekt*>{dst[0].get()}));
  EXPECT_TRUE(p.boards[1].redo.empty());
  EXPECT_TRUE(p.boards[1].undo.empty());  // a copy starts with nothing to undo
  // Changing the copy leaves the source object untouched, so the objects were duplicated, not
  // shared.
  dst[0]->Pos.x = 999;
  EXPECT_EQ(p.boards[0].rec.Objects[0]->Pos.x, 0);
}

TEST(Boards, MovesKeepTheShownBoardAndIgnoreTheEnds) {
  TProjekt p = OneBoardProject();
  NewBoardCommand(p);
  NewBoardCommand(p);
  // A marker object on Board 3 shows that object lists move with their board.
  p.ShownBoard().rec.Objects.push_back(NewTrack(1, kC1));
  p.modified = false;
  // Board 3 is shown and already last, so moving right or to the end returns false and leaves
  // modified unset.
  EXPECT_FALSE(MoveBoardToEnd(p));
  EXPECT_FALSE(MoveBoardRight(p));
  EXPECT_FALSE(p.modified);
  // The shown board swaps with its left neighbour, and shown follows it to index 1.
  EXPECT_TRUE(MoveBoardLeft(p));
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Board 1", "Board 3", "Board 2"}));
  EXPECT_EQ(p.shown, 1);
  EXPECT_TRUE(p.modified);
  EXPECT_TRUE(MoveBoardToStart(p));
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Board 3", "Board 1", "Board 2"}));
  EXPECT_EQ(p.ShownBoard().rec.Objects.size(), 1u);  // the lists travel with their board
  p.modified = false;
  EXPECT_FALSE(MoveBoardLeft(p));
  EXPECT_FALSE(MoveBoardToStart(p));
  EXPECT_FALSE(p.modified);
  // Board 3 moves from index 0 to 1, then to the end, restoring the original order.
  EXPECT_TRUE(MoveBoardRight(p));
  EXPECT_TRUE(MoveBoardToEnd(p));
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Board 1", "Board 2", "Board 3"}));
}

// Stands in for the user: it returns a preset answer and save result, and counts how often each is
// requested.
struct ScriptedUi : ClearProjectUi {
  SaveAnswer answer = SaveAnswer::No;
  bool saveWorks = true;
  int asked = 0, saved = 0;
  SaveAnswer AskSaveChanges() override { ++asked; return answer; }
  bool Save() override { ++saved; return saveWorks; }
};

TEST(ClearProject, AsksOnlyForNonTrivialModifiedProjects) {
  struct Case {
    SaveAnswer answer;
    bool saveWorks;
    bool cleared;
  } cases[] = {{SaveAnswer::Yes, true, true}, {SaveAnswer::Yes, false, false},
               {SaveAnswer::No, true, true},  {SaveAnswer::Cancel, true, false}};
  // A track and a title make the project non-trivial, so the user is asked exactly once. The
  // project is cleared only after No, or after Yes with a successful save. Clearing leaves no
  // boards and an empty title.
  for (const Case& c : cases) {
    TProjekt p = OneBoardProject();
    p.Objects().push_back(NewTrack(1, kC1));
    p.info.title = "t";
    p.modified = true;
    ScriptedUi ui;
    ui.answer = c.answer;
    ui.saveWorks = c.saveWorks;
    EXPECT_EQ(ClearProject(p, &ui), c.cleared);
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(p.boards.empty(), c.cleared);
    EXPECT_EQ(p.info.title.empty(), c.cleared);
  }
  // A modified project holding only one empty board is replaced without asking. NewProject then
  // resets modified and creates Board 1.
  TProjekt empty = OneBoardProject();
  empty.modified = true;
  ScriptedUi ui;
  EXPECT_TRUE(NewProject(empty, &ui));
  EXPECT_EQ(ui.asked, 0);  // one empty board: nothing to lose
  EXPECT_FALSE(empty.modified);
  EXPECT_EQ(Names(empty), (std::vector<std::string>{"Board 1"}));
}

TEST(ProjectInfo, LimitsCountCharacters) {
  TProjekt p;
  std::string e = "é";
  std::string longTitle;
  // Each "é" is two bytes in this source, so the title is 300 bytes long but only 150 characters.
  for (int i = 0; i < 150; ++i) longTitle += e;
  SetProjectInfo(p, {longTitle, "a", "b", std::string(2000, 'c')});
  // The title limit counts characters: 150 become 100 characters, which is 200 bytes. The comment
  // is cut from 2000 to 1900.
  EXPECT_EQ(p.info.title.size(), 200u);  // 100 two-byte characters
  EXPECT_EQ(p.info.comment.size(), 1900u);
}

// ---- Undo and redo ----

void AddTrack(TProjekt& p, float x) {
  // The snapshot is taken before the change, so Undo returns to the state without this track.
  TakeSnapshot(p);
  auto t = NewTrack(10, kC1);
  AddPoint(*t, {x, 0});
  AddPoint(*t, {x, 100});
  p.Objects().push_back(std::move(t));
}

TEST(Undo, StepsBackAndForward) {
  TProjekt p = OneBoardProject();
  // Emptied so that only the two snapshots taken by AddTrack can be undone.
  p.boards[0].undo.clear();
  AddTrack(p, 1);
  AddTrack(p, 2);
  EXPECT_TRUE(Undo(p));
  EXPECT_EQ(p.Objects().size(), 1u);
  EXPECT_TRUE(Undo(p));
  EXPECT_TRUE(p.Objects().empty());
  // Nothing is left to undo, so Undo reports false.
  EXPECT_FALSE(Undo(p));
  EXPECT_TRUE(Redo(p));
  EXPECT_TRUE(Redo(p));
  EXPECT_EQ(p.Objects().size(), 2u);
  EXPECT_FALSE(Redo(p));
  // A new change after an undo drops the redo list.
  EXPECT_TRUE(Undo(p));
  // Taking a snapshot after an undo empties the redo list.
  AddTrack(p, 3);
  EXPECT_FALSE(Redo(p));
  EXPECT_EQ(p.Objects().back()->Points[0].x, 3);
}

TEST(Undo, LimitKeepsLPlusOneSnapshots) {
  TProjekt p = OneBoardProject();
  p.undoLimit = 0;
  for (int i = 0; i < 3; ++i) AddTrack(p, float(i));
  // With limit L, at most L+1 snapshots are kept. With a limit of 0, one remains, so only the last
  // track can be undone.
  EXPECT_EQ(p.ShownBoard().undo.size(), 1u);
  EXPECT_TRUE(Undo(p));
  EXPECT_EQ(p.Objects().size(), 2u);
  EXPECT_FALSE(Undo(p));

  // Lowering the limit drops one snapshot per call only.
  p.undoLimit = 5;
  for (int i = 0; i < 6; ++i) AddTrack(p, float(i));
  EXPECT_EQ(p.ShownBoard().undo.size(), 6u);
  // Six snapshots were kept under limit 5. The next add pushes one and drops one, so the count
  // stays at 6 instead of falling to 3.
  p.undoLimit = 2;
  AddTrack(p, 9);
  EXPECT_EQ(p.ShownBoard().undo.size(), 6u);
}

TEST(Undo, SuspensionAndModifiedFlag) {
  TProjekt p = OneBoardProject();
  size_t before = p.ShownBoard().undo.size();
  // While suspended, TakeSnapshot neither records a snapshot nor sets modified.
  p.undoSuspended = true;
  AddTrack(p, 1);
  EXPECT_EQ(p.ShownBoard().undo.size(), before);
  EXPECT_FALSE(p.modified);
  p.undoSuspended = false;
  AddTrack(p, 2);
  EXPECT_TRUE(p.modified);
  p.modified = false;
  Undo(p);
  EXPECT_FALSE(p.modified);  // undo itself does not set it
}

TEST(Undo, LinksInsideSnapshotsPointAtTheirOwnObjects) {
  TProjekt p = OneBoardProject();
  ObjectList& b = p.Objects();
  b.push_back(NewPad({0, 0}, kC1, kShapeRound, 30, 10));
  b.push_back(NewPad({100, 0}, kC1, kShapeRound, 30, 10));
  b[0]->ConnectionList = {b[1].get()};
  b[1]->ConnectionList = {b[0].get()};
  b[0]->Selected = 1;
  TakeSnapshot(p);
  // The snapshot's Objects() is a copy, with links remapped to the copied objects.
  ObjectList s = p.ShownBoard().undo.back().Objects();
  EXPECT_EQ(s[0]->Selected, 0);
  EXPECT_EQ(s[0]->ConnectionList, (std::vector<TObjekt*>{s[1].get()}));
  // After pad 1 is removed, Undo must rebuild both pads and their mutual links. The working
  // settings changed here must survive the undo.
  DeleteObject(b, 1);
  p.working.SizeX = 1234;
  ASSERT_TRUE(Undo(p));
  ObjectList& r = p.Objects();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0]->ConnectionList, (std::vector<TObjekt*>{r[1].get()}));
  EXPECT_EQ(r[1]->ConnectionList, (std::vector<TObjekt*>{r[0].get()}));
  EXPECT_EQ(p.working.SizeX, 1234);  // settings are not undone
}

}  // namespace
