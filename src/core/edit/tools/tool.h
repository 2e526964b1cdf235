#pragma once
// The interactive tools of the drawing area: one object per tool mode behind one small interface.
// The canvas turns its mouse and key events into ToolEvents (board points already computed) and
// forwards them to the active tool; the tool changes the project through the context and reports
// what the window must do in a ToolOutput. Free of Qt so that tests drive any tool with a script.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/tools/overlay.h"
#include "edit/tools/pick.h"
#include "edit/view_state.h"
#include "model/clipboard.h"
#include "model/projekt.h"
#include "text/text_dialog.h"
#include "util/messages.h"

namespace tf {

struct RouteCallbacks;

enum ToolMode : int {
  kToolEdit = 0,
  kToolTrack = 1,
  kToolPad = 2,
  kToolZoom = 3,
  kToolZone = 5,
  kToolCircle = 6,
  kToolText = 7,
  kToolTest = 8,
  kToolConnect = 9,
  kToolSpecial = 10,
  kToolAutoroute = 11,
  kToolPaste = 12,
  kToolMeasure = 13,
  kToolSmd = 14,
  kToolSolderMask = 15,
};

enum MouseButton : int { kNoButton = 0, kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct ToolEvent {
  IntPoint client;      // viewport pixels
  TFloatPoint board;    // board point, no snap
  TFloatPoint grid;     // board point snapped to the grid lattice through the origin
  int button = kNoButton;  // the button pressed or released
  int buttons = kNoButton; // the buttons held
  Modifiers mods;
  // The creating tools' point: the grid point unless Ctrl turns catching off.
  TFloatPoint Snapped() const { return mods.ctrl ? board : grid; }
};

// Builds an event from a viewport position under the view (board points as the view maps them).
ToolEvent MakeToolEvent(const ViewState& view, const BoardSettings& board, IntPoint client, int button, int buttons,
                        Modifiers mods);

// The values of the tool panel that new objects take (board units; the pad's as radii).
struct ToolValues {
  int32_t trackWidth = 80;
  float padOuterRadius = 90;
  float padDrillRadius = 30;
  int32_t smdWidth = 90;
  int32_t smdHeight = 180;
  uint8_t padShape = kShapeRound;
  bool throughPlated = true;
  int32_t clearance = kDefaultClearance;
  bool keepOut = false;  // the keep-out button: new zones are keep-out areas
  int bendMode = 0;
  int32_t routeWidth = 40;      // the router window's track width
  int32_t routeClearance = 20;  // and clearance
};

struct EditorSwitches {
  bool virtualNodes = true;  // handles on segment midpoints
  bool mil = false;          // readouts in mil
  bool autoMirrorText = true;
};

// What a tool may touch. The window owns all of it; tests make their own.
struct ToolContext {
  TProjekt& project;
  ClipboardList& clipboard;
  ToolValues& values;
  ViewState& view;
  PickIndex& index;  // R-tree of the shown board; invalidated whenever objects change
  EditorSwitches switches;
  TextDialogValues* textValues = nullptr;  // the text dialog's values (text placing)
  TextNumbering* numbering = nullptr;
  const RouteCallbacks* route = nullptr;  // the router's status texts and search window, live
};

enum class MenuRequest { None, Context, Node };
enum class ReadoutKind { Position, Delta, Angles };

// What the window must do after a tool call.
struct ToolOutput {
  bool boardChanged = false;      // objects changed: repaint the board, refresh commands and panels
  bool selectionChanged = false;  // sync the tool panel and the properties panel
  bool overlayChanged = false;    // redraw the overlay over the cached board picture
  bool zoomChanged = false;       // the view (zoom or scroll) was changed by the tool
  bool textNotGenerated = false;  // text placing: the dialog's text has no strokes
  std::optional<int> switchTool;  // leave for another tool (mode)
  MenuRequest menu = MenuRequest::None;
  int menuObject = -1;  // index of the object under the context or node menu
  int menuNode = -1;
  int editText = -1;  // double-click: the text to edit (index)
  bool openTextDialog = false;  // text placing wants the next text from the dialog
  bool nodeCursor = false;      // the mouse is over a node of a selected, ungrouped object
  std::string hintId;           // status-bar help (message id), empty: unchanged
  std::optional<std::string> nameLabel;  // hover name; empty string removes the label
  std::optional<Message> toolStatus;     // the tool window's status line (autorouter)
  ReadoutKind readout = ReadoutKind::Position;
  TFloatPoint readoutValue;  // the point (Position), the move vector (Delta) or start/stop angles
  bool hasReadout = false;
  std::optional<IntPoint> cursorTo;  // the mouse cursor follows a board point here (client pixels)
};

class Tool {
 public:
  virtual ~Tool() = default;
  virtual int Mode() const = 0;
  // The tool was chosen: its own start (the window has already ended the previous tool).
  virtual void Activate(ToolContext&, ToolOutput&) {}
  virtual void Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) = 0;
  virtual void Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) = 0;
  virtual void Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) = 0;
  virtual void DoubleClick(ToolContext&, const ToolEvent&, ToolOutput&) {}
  // Keys the tool takes itself (Delete while drawing); true when taken.
  virtual bool Key(ToolContext&, int /*key*/, ToolOutput&) { return false; }
  // Ends whatever is in progress (tool change, Escape, board switch); leaves no half-made object.
  virtual void Cancel(ToolContext&, ToolOutput&) {}
  // The board changed under the tool (undo, board switch, delete): drop pointers into it.
  virtual void BoardReplaced() {}
  // The figure the tool wants drawn over the board.
  virtual const Overlay& Figure() const { return figure_; }
  // The track or zone being drawn (owned by the board), if any.
  virtual TObjekt* DrawnFigure() const { return nullptr; }
  virtual bool Busy() const { return false; }  // a drag or figure is in progress
  // Status-bar help for the tool's current state.
  virtual std::string HintId() const = 0;

 protected:
  Overlay figure_;
};

std::unique_ptr<Tool> MakeTool(int mode);

// Hint ids: "Status.<mode>[.<state>]" in the message catalogue.
std::string StatusHintId(int mode, const char* state = nullptr);

}  // namespace tf
