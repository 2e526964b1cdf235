/*
 * Builds tool events and tools from a mode number. MakeToolEvent computes both the unsnapped and
 * the grid-snapped board point once, so every tool chooses between them through ToolEvent::Snapped
 * without knowing the view. StatusHintId forms the message ids the tools return as hints. MakeTool
 * maps each mode to its tool object.
 */
#include "edit/tools/tool.h"

#include "edit/tools/autoroute_tool.h"
#include "edit/tools/connect_tool.h"
#include "edit/tools/edit_tool.h"
#include "edit/tools/misc_tools.h"
#include "edit/tools/polyline_tool.h"
#include "edit/tools/text_tool.h"
#include "edit/tools/measure_tool.h"
#include "edit/tools/paste_tool.h"
#include "edit/tools/place_tools.h"
#include "edit/tools/shape_form_tool.h"
#include "edit/tools/zoom_tool.h"

namespace tf {

ToolEvent MakeToolEvent(const ViewState& view, const BoardSettings& board, IntPoint client, int button, int buttons,
                        Modifiers mods) {
  ToolEvent e;
  e.client = client;
  e.button = button;
  e.buttons = buttons;
  e.mods = mods;
  const IntPoint origin{board.OriginX, board.OriginY};
  // Both points are mapped through the board origin, so the grid lattice passes through the
  // origin.
  e.board = ScreenToBoard(view, client, false, board.GridStep, origin);
  e.grid = ScreenToBoard(view, client, true, board.GridStep, origin);
  return e;
}

std::string StatusHintId(int mode, const char* state) {
  std::string id = "Status." + std::to_string(mode);
  // For example mode 7 with no state gives "Status.7", and mode 1 with "drawing" gives
  // "Status.1.drawing".
  if (state) id += std::string(".") + state;
  return id;
}

std::unique_ptr<Tool> MakeTool(int mode) {
  switch (mode) {
    case kToolEdit: return std::make_unique<EditTool>();
    case kToolTrack:
    // Tracks and zones share one class, which branches on the mode it keeps.
    case kToolZone: return std::make_unique<PolylineTool>(mode);
    case kToolPad: return std::make_unique<PadTool>();
    case kToolSmd: return std::make_unique<SmdTool>();
    case kToolZoom: return std::make_unique<ZoomTool>();
    case kToolCircle: return std::make_unique<CircleTool>();
    case kToolText: return std::make_unique<TextTool>();
    case kToolMeasure: return std::make_unique<MeasureTool>();
    case kToolPaste: return std::make_unique<PasteTool>();
    case kToolSolderMask: return std::make_unique<SolderMaskTool>();
    case kToolTest: return std::make_unique<TestProbeTool>();
    case kToolConnect: return std::make_unique<ConnectTool>();
    case kToolAutoroute: return std::make_unique<AutorouteTool>();
    case kToolSpecial: return std::make_unique<SpecialShapeTool>();
    // Any other number, including 4 which the enum leaves out, gets an IdleTool that still reports
    // that mode.
    default: return std::make_unique<IdleTool>(mode);
  }
}

}  // namespace tf
