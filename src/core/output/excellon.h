#pragma once
// Excellon drill output: one tool per drill diameter, then the holes of each tool, in the chosen
// unit, number format and dialect; and the drill list (diameters with their counts).
#include <cstdint>
#include <string>
#include <vector>

#include "model/projekt.h"
#include "output/export_result.h"

namespace tf {

enum class DrillSide { Top, BottomGerber, BottomHpgl };
enum class DrillUnit { Inch24, Mm32, Mm33 };

struct DrillExportOptions {
  bool simple = true;  // pads without Via
  bool vias = true;    // through-plated pads
  DrillSide side = DrillSide::Top;
  bool sort = true;
  DrillUnit unit = DrillUnit::Inch24;
  bool deleteLeadingZeros = false;
  // The three dialect switches are kept in the settings section "Excellon".
  bool m71 = false;         // "M71"/"M72" instead of "METRIC"/"INCH"
  bool noG90 = false;       // key "G90"
  bool noComments = false;  // key "Kommentare"
  bool camOrigin = false;   // the options dialog's "use origin in CAM export"
  // Current-revision dialect: "METRIC,LZ", FILE_FORMAT and the X2 file function as comments.
  bool modern = false;
  // Slots as routed paths (G00, M15, G01, M16, G05) instead of G85 lines.
  bool routedSlots = false;
};

// A pad's drill diameter in board units; 0 = no hole.
int32_t DrillDiameter(const TObjekt& o);
// Whether a pad takes part in the drill data at all (a pad on a copper layer).
bool IsDrillPad(const TObjekt& o);

// Distinct diameters >= 1 of the pads selected by `simple`/`vias`, ascending.
std::vector<int32_t> DrillDiameters(const ObjectList& objects, bool simple, bool vias);
// The pads of diameter `d` (every pad with a hole when d is 0) in list order, or in the
// nearest-neighbour order from the board's lower-left corner (0, -boardHeight) when `sort` is on.
std::vector<const TObjekt*> DrillsOfDiameter(const ObjectList& objects, int32_t boardHeight, int32_t d, bool sort,
                                             bool vias, bool simple);

// One coordinate (board units) in the chosen number format.
std::string FormatDrillCoordinate(int64_t n, DrillUnit unit, bool deleteLeadingZeros);
// Tool size of the tool table: "0.8", "1", "0.032".
std::string FormatDrillSize(int32_t d, DrillUnit unit);

// The whole file text (CR LF line ends). Fails when a coordinate does not fit the fixed-width
// number format (the reader would take it for another position).
struct ExcellonText {
  ExportResult result;
  std::string text;
};
// The X2 file function of the drill file: plated, not plated or mixed holes through the stack.
std::string DrillFileFunction(bool anyPlated, bool anyUnplated, bool innerLayers);
std::string DrillFileFunction(const TPlatine& board, const DrillExportOptions& options);
ExcellonText MakeExcellon(const TPlatine& board, const DrillExportOptions& options);
ExportResult WriteExcellon(const TPlatine& board, const DrillExportOptions& options, const std::string& path);

// Lines of the drill list: per diameter "   3 x  0.80 mm", a rule, and the total.
std::vector<std::string> DrillListLines(const ObjectList& objects, bool simple, bool vias, bool mil, int language);

}  // namespace tf
