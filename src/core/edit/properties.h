#pragma once
// The properties panel's model: which page shows what, the fields of each object kind as the
// panel shows them (millimetres, positions relative to the origin) and writing them back.
#include <cstdint>
#include <string>

#include "model/projekt.h"
#include "model/region.h"

namespace tf {

// The largest board and position the fields take, in millimetres: what the region engine
// handles, so a board of any size the program can hold is shown as it is, never clamped.
inline constexpr double kLargestFieldMm = Region::kCoordLimit / 100.0;

enum class PropertiesPage { Pad = 0, Track = 1, Zone = 2, Text = 3, Smd = 4, Circle = 5, Summary = 6, Board = 7 };

struct PageChoice {
  PropertiesPage page = PropertiesPage::Board;
  int object = -1;  // the one selected object
};
// One selected object shows its own page, several the summary, none the board.
PageChoice ChoosePage(const ObjectList& list);

// Shown positions (mm, y downwards, relative to the origin given in 1/1000 board unit) and back.
double ShownX(double x, int32_t originX);
double ShownY(double y, int32_t originY);
float BoardX(double shownX, int32_t originX);
float BoardY(double shownY, int32_t originY);

// Current capacity of a track in amperes: width in mm, copper thickness in µm, temperature rise.
double Imax(double widthMm, double copperUm, double riseC);

// The spoke buttons (bit 0 the top, clockwise) of a pad turned by `angle` degrees, and back.
uint8_t SpokeButtons(int32_t spokes, double angle);
int32_t SpokesFromButtons(uint8_t buttons, double angle);

// Thermal relief fields shared by pads and SMD pads.
struct ThermalFields {
  bool on = false;
  int32_t widthPercent = 100;  // Param
  uint8_t buttons = 0;
};

struct PadFields {
  double x = 0, y = 0;           // centre, shown
  double outer = 0, drill = 0;   // diameters, mm
  ThermalFields thermal;
};
PadFields ReadPad(const TObjekt& pad, const BoardSettings& board);
void WritePad(TObjekt& pad, PadFields f, const BoardSettings& board);
// The spoke width label: round(Size1 / 1.5 / 100 × Param) / 100, in mm.
double SpokeWidthMm(const TObjekt& pad);

struct TrackFields {
  double width = 0;
  bool keepOut = false;
};
TrackFields ReadTrack(const TObjekt& track);
void WriteTrack(TObjekt& track, const TrackFields& f);
double TrackLength(const TObjekt& track);  // board units

struct ZoneFields {
  double width = 0;
  bool keepOut = false;
  bool hatched = false;
  bool outline = false;        // Option2: hatch follows the outline
  double hatchSpacing = 0;     // mm
};
ZoneFields ReadZone(const TObjekt& zone);
void WriteZone(TObjekt& zone, const ZoneFields& f);

struct SmdFields {
  double x = 0, y = 0;
  double width = 0, height = 0;
  ThermalFields thermal;
};
SmdFields ReadSmd(const TObjekt& smd, const BoardSettings& board);
void WriteSmd(TObjekt& smd, SmdFields f, const BoardSettings& board);

struct CircleFields {
  double x = 0, y = 0;
  double width = 0;      // ring width, mm
  int start = 0, stop = 0;
  double diameter = 0;   // middle diameter, mm
  bool filled = false;
  bool keepOut = false;
};
CircleFields ReadCircle(const TObjekt& circle, const BoardSettings& board);
void WriteCircle(TObjekt& circle, const CircleFields& f, const BoardSettings& board);

struct TextFields {
  std::string text;
  double height = 0;  // mm
  int weight = 1, style = 1;
  bool mirrorLR = false, mirrorUD = false;
  int angle = 0;
  bool keepOut = false;
};
TextFields ReadText(const TObjekt& text);
// Writes the fields and lays the strokes out again about the same centre; `heightLimit` is the
// text option that raises small heights to a minimum per weight.
void WriteText(TObjekt& text, TextFields f, bool heightLimit);

// The summary page: count, tab and name per kind present (pads, SMD pads, tracks, zones, texts,
// circles), then the total; lines end with "\r\n" but the last.
std::string SelectionSummary(const ObjectList& list, int language);

struct BoardFields {
  double width = 0, height = 0;  // mm
  std::string name;
  bool innerLayers = false;
};
BoardFields ReadBoard(const TProjekt& p);
double BoardAreaDm2(double widthMm, double heightMm);
// Applies the board page; returns whether the board's size changed. Marks the project modified.
bool WriteBoard(TProjekt& p, const BoardFields& f);

// Whether a keep-out or thermal check applies: the object lies on the active layer, a copper layer
// whose ground plane is on.
bool PlaneChecksEnabled(const TObjekt& o, const BoardSettings& board);

}  // namespace tf
