#pragma once
// The Gerber import command: the file checks of its dialog, reading every layer and the drill
// file onto a new board "XGerber" or the current board, optional merging, and placement.
#include <string>
#include <vector>

#include "import/import_types.h"
#include "model/projekt.h"

namespace tf {

inline constexpr const char* kImportBoardName = "XGerber";

// What the import asks of its user. Captions are the program's own words, the same in every language.
struct GerberImportUi {
  virtual ~GerberImportUi() = default;
  virtual void Warn(const std::string& caption, const Message& text) = 0;
  virtual bool AskYesNo(const std::string& caption, const Message& text) = 0;
  virtual bool ConfirmOkCancel(const std::string& caption, const Message& text) = 0;
};

// Trims every file field, then checks the Gerber fields (C1, S1, C2, S2, O, I1, I2) and the drill
// field in this order, stopping at the first that fails: a missing file fails, a file that does not
// look like Gerber (no "%FS") or Excellon (no tool definition) fails when the user answers No.
bool CheckImportFiles(GerberImportOptions& options, GerberImportUi& ui);

struct GerberImportResult {
  bool cancelled = false;  // the user kept the current board
  Message error;           // reading stopped here; what was read stays and is placed
  std::vector<Message> warnings;
  int board = -1;          // index of the board that received the objects
};

// Runs the import into `p`. `ui` may be null: the current board is then cleared without a question.
GerberImportResult RunGerberImport(TProjekt& p, const GerberImportOptions& options, GerberImportUi* ui);

// Moves the objects so their content starts 5 mm from the left and top edges and sizes the board
// around them with the same margin. Returns false when there is nothing to place.
bool PlaceImportedObjects(ObjectList& objects, BoardSettings& board);

}  // namespace tf
