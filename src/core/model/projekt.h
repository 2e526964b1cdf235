#pragma once
// Boards (the 499-byte settings record plus the object list) and the project: boards in tab order
// with their names, undo/redo lists and zoom histories, the shown board and the project info.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/objekt.h"
#include "model/snapshot.h"
#include "util/messages.h"

namespace tf {

inline constexpr size_t kBoardRecordSize = 499;
inline constexpr size_t kTemplateFileCapacity = 200;

// Every field of the board record but the object list; also the editor's working copy.
struct BoardSettings {
  int32_t SizeX = 16000;
  int32_t SizeY = 10000;
  std::array<uint8_t, kLayerCount> GroundPlaneLayers{};
  double GridStep = 127.0;
  double Zoom = 0.1;
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  int32_t ActiveLayer = kC2;
  std::array<uint8_t, kLayerCount> LayerVisible{1, 1, 1, 1, 1, 1, 1};
  uint8_t Template1On = 0;
  uint8_t Template2On = 0;
  std::string Template1File;  // UTF-8; the record stores Windows-1252
  std::string Template2File;
  int32_t Template1Dpi = 600;
  int32_t Template2Dpi = 600;
  int32_t Template1OffsetX = 0;
  int32_t Template2OffsetX = 0;
  int32_t Template1OffsetY = 0;
  int32_t Template2OffsetY = 0;
  int32_t Template1Color = 0x00FF00;
  int32_t Template2Color = 0x00FF00;
  int32_t OriginX = 0;  // 1/1000 board unit
  int32_t OriginY = 0;
  uint8_t InnerLayers = 0;

  LayerContext Layers() const { return {LayerVisible, GroundPlaneLayers, ActiveLayer}; }
  bool operator==(const BoardSettings&) const = default;
};

struct TPlatine : BoardSettings {
  ObjectList Objects;
};

// Record bytes; the first four (the list pointer) are written as zero.
void WriteBoardRecord(const BoardSettings& s, uint8_t* out);
void ReadBoardRecord(const uint8_t* in, BoardSettings& s);
// The template fields (two flags, two file names, eight int32), laid out alike in every record
// version; `at` points at Template1On.
void ReadTemplateFields(const uint8_t* at, BoardSettings& s);

struct ZoomHistoryEntry {
  double Zoom = 0.1;
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
};

struct Board {
  TPlatine rec;
  std::string tabName;  // with its trailing blank
  std::vector<Snapshot> undo;
  std::vector<Snapshot> redo;
  std::vector<ZoomHistoryEntry> zoomHistory;
  std::string Name() const;  // tab caption without the trailing blank
};

struct ProjectInfo {
  std::string title, author, company, comment;
  static constexpr size_t kFieldLimit = 100;
  static constexpr size_t kCommentLimit = 1900;
  bool operator==(const ProjectInfo&) const = default;
};

// What the save question of ClearProject needs from its caller.
enum class SaveAnswer { Yes, No, Cancel };
struct ClearProjectUi {
  virtual ~ClearProjectUi() = default;
  virtual SaveAnswer AskSaveChanges() = 0;  // "Save changes?"
  virtual bool Save() = 0;                  // true when the save completed
};

struct TProjekt {
  std::vector<Board> boards;
  int shown = -1;
  BoardSettings working;  // settings of the shown board being edited
  ProjectInfo info;
  bool modified = false;
  bool undoSuspended = false;
  int undoLimit = 50;  // L: the undo list keeps at most L + 1 snapshots
  int language = kLangEn;

  TPlatine* Shown() { return shown >= 0 && shown < int(boards.size()) ? &boards[size_t(shown)].rec : nullptr; }
  ObjectList& Objects() { return boards.at(size_t(shown)).rec.Objects; }
  Board& ShownBoard() { return boards.at(size_t(shown)); }
};

std::string BoardNameFor(int language, int number);  // "Board n" per language

int AddBoard(TProjekt& p, const std::string& name);  // returns the new index; shows it
void ShowBoard(TProjekt& p, int index);
void StoreBoardSettings(TProjekt& p);
void LoadBoardSettings(TProjekt& p);
void DeleteBoard(TProjekt& p, int index, bool clearing = false);
// The delete-board command: with one board it returns the refusal to show and does nothing else;
// otherwise it asks `confirm` (OK = true) and deletes the shown board. Modified either way.
Message DeleteBoardCommand(TProjekt& p, const std::function<bool(const Message& question)>& confirm);
int CopyBoard(TProjekt& p);
bool ClearProject(TProjekt& p, ClearProjectUi* ui);
// The new-project command: clears (asking through ui) and adds "Board 1".
bool NewProject(TProjekt& p, ClearProjectUi* ui);

// Board menu commands; each returns whether it did anything (and then set the modified flag).
Message NewBoardCommand(TProjekt& p);  // returns the information text
bool MoveBoardToEnd(TProjekt& p);
bool MoveBoardRight(TProjekt& p);
bool MoveBoardToStart(TProjekt& p);
bool MoveBoardLeft(TProjekt& p);

void SetProjectInfo(TProjekt& p, ProjectInfo info);  // applies the limits
// Boards wider or higher than `limit` are cut to it; true when any was.
bool LimitBoardSizes(TProjekt& p, int32_t limit);

}  // namespace tf
