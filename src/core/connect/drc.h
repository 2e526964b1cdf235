#pragma once
// Design rule check: copper clearances between nets, drill sizes and distances, track, ring and
// silkscreen widths, silkscreen over pads, drills in SMD pads and the solder mask.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/projekt.h"
#include "util/messages.h"

namespace tf {

// Switches and limits of the check; the names are those of the settings keys (section "DRC").
// Limits are in board units.
struct DrcLimits {
  bool Kupfer = true;     // copper distance between nets (and to the ground plane)
  bool Bohrungen = true;  // drill distance
  bool BohrMin = true;
  bool BohrMax = true;
  bool TrackMin = true;
  bool RingMin = true;
  bool BestMin = true;  // silkscreen width
  bool SilkOnPad = true;
  bool HoleOnSMD = true;
  bool PadOhneLS = true;  // pads without solder mask
  bool LSFremd = true;    // solder mask on non-pads
  int32_t WKupfer = 15;
  int32_t WBohrungen = 50;
  int32_t WBohrMin = 30;
  int32_t WBohrMax = 800;
  int32_t WTrackMin = 20;
  int32_t WRingMin = 20;
  int32_t WBestMin = 15;
  bool operator==(const DrcLimits&) const = default;
};

enum DrcKind : uint8_t {
  kDrcDistance = 0,
  kDrcDrillDistance = 1,
  kDrcDrillSmall = 2,
  kDrcDrillBig = 3,
  kDrcTrackThin = 4,
  kDrcRing = 5,
  kDrcSilkOnPad = 6,
  kDrcHoleOnSmd = 7,
  kDrcSolderMask = 8,
  kDrcSilkThin = 10,
  kDrcNetShort = 11,  // copper of two nets touching
  kDrcUnrouted = 12,  // a net not yet joined by copper
};

using SegmentOutline = std::array<IntPoint, 18>;

// One finding: one line of the error list and its record.
struct DrcFinding {
  Message text;
  uint8_t kind = 0;
  int32_t layer = 0;
  IntRect marker;                        // normalised, board units
  std::vector<SegmentOutline> outlines;  // tracks: drawn instead of the rectangle
  bool shown = false;                    // the marker is currently drawn (for the panel)
  int32_t object = -1;                   // list position of the object concerned
  int32_t other = -1;                    // the second object of a pair finding, else -1
};

// A run stops once it has this many findings: beyond them the list tells nothing new, and a few
// objects stacked on one spot would otherwise give millions of pairs.
inline constexpr size_t kDrcFindingLimit = 10000;

struct DrcResult {
  std::vector<DrcFinding> findings;
  bool aborted = false;
  Message caption;  // "n Entries"
  // Why the run stopped before its end other than by cancel (the finding limit, lack of memory);
  // empty when it ran through. The findings made until then stay.
  Message stopped;
};

struct DrcOptions {
  // Polled between objects; true stops the running check and skips the later ones.
  std::function<bool()> cancel;
  // Progress of the running check (0..100) with the caption to show.
  std::function<void(int percent, const Message& caption)> progress;
};

// The whole board: x 0..width, y -height..0.
IntRect DrcCompleteArea(const BoardSettings& board);
// The visible part of the drawing area: scroll position and client size in pixels, zoom in
// pixels per board unit.
IntRect DrcWindowArea(double zoom, int32_t scrollX, int32_t scrollY, int32_t clientWidth, int32_t clientHeight);

// Normalises the rectangle and grows each side that is shorter than `size` symmetrically.
IntRect WidenRect(IntRect r, int32_t size);

// Runs every enabled check over the objects whose areas meet `area`, in the fixed order. The
// objects' geometry is never changed; the selection is left empty.
DrcResult RunDrc(ObjectList& objects, const BoardSettings& board, const DrcLimits& limits, const IntRect& area,
                 const DrcOptions& options = {});

// The panel's zoom to a finding: the view rectangle to show, or false when the finding is too
// small to zoom to.
bool DrcZoomRect(const DrcFinding& f, const BoardSettings& board, IntRect& out);

}  // namespace tf
