/*
 * Sets up one design rule check run and drives the enabled checks in a fixed order. RunDrc builds
 * a drc::Run that holds the normalised area, the layer context and each object's bounding
 * rectangle, then calls each enabled check against it. The checks call Step before each object to
 * report progress and poll for cancel, and Add to record findings. Add drops findings outside the
 * area and stops the run at the finding limit. An exception from any check ends the run as
 * aborted, and the findings made until then are kept.
 */
#include "connect/drc.h"

#include <algorithm>

#include "connect/drc_checks.h"
#include "util/job_limit.h"
#include "util/rounding.h"

namespace tf {

// Board y runs downward from 0 to -SizeY, so the top edge is -SizeY.
IntRect DrcCompleteArea(const BoardSettings& board) { return {0, -board.SizeY, board.SizeX, 0}; }

IntRect DrcWindowArea(double zoom, int32_t scrollX, int32_t scrollY, int32_t clientWidth, int32_t clientHeight) {
  // A zoom that is zero, negative or NaN gives an empty rectangle instead of dividing by it.
  if (!(zoom > 0)) return {};
  // Screen y grows down while board y goes negative; with zoom 2, scrollY 100 and clientHeight
  // 400, top is -250 and bottom is -50.
  return {RoundI(scrollX / zoom), RoundI(-(double(clientHeight) + scrollY) / zoom),
          RoundI((double(clientWidth) + scrollX) / zoom), RoundI(-scrollY / zoom)};
}

IntRect WidenRect(IntRect r, int32_t size) {
  NormalizeRect(r);
  int64_t w = int64_t(r.Right) - r.Left;
  // With width 10 and size 50, d is 20 and the width becomes 50; with an odd gap such as width 11,
  // integer division gives d 19 and a width of 49.
  if (w < size) {
    int32_t d = int32_t((size - w) / 2);
    r.Left -= d;
    r.Right += d;
  }
  int64_t h = int64_t(r.Bottom) - r.Top;
  if (h < size) {
    int32_t d = int32_t((size - h) / 2);
    r.Top -= d;
    r.Bottom += d;
  }
  return r;
}

bool DrcZoomRect(const DrcFinding& f, const BoardSettings& board, IntRect& out) {
  IntRect r = f.marker;
  NormalizeRect(r);
  int64_t w = int64_t(r.Right) - r.Left, h = int64_t(r.Bottom) - r.Top;
  // Each side moves out by twice the marker's extent, so the view is five times the marker; a
  // marker from 100 to 110 gives 80 to 130 before clamping to the board.
  int64_t left = r.Left - 2 * w, right = r.Right + 2 * w, top = r.Top - 2 * h, bottom = r.Bottom + 2 * h;
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, board.SizeX);
  bottom = std::min<int64_t>(bottom, 0);
  top = std::max<int64_t>(top, -int64_t(board.SizeY));
  // A marker of zero size stays zero wide here and is refused.
  if (right - left < 50 || bottom - top < 50) return false;
  out = {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
  return true;
}

namespace drc {

bool Overlap(const IntRect& a, const IntRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool DrcBareHole(const TObjekt& o) { return o.Kind == kPad && RoundI(o.Size2) >= o.Size1; }

std::unique_ptr<TObjekt> GrownCopy(TObjekt& o, int32_t d) {
  uint8_t mark = o.CopyMark;
  std::unique_ptr<TObjekt> copy = CopyObject(o);
  // The original's CopyMark is put back after copying, so the caller's object keeps its mark.
  o.CopyMark = mark;
  GrowObject(*copy, d);
  return copy;
}

std::vector<SegmentOutline> TrackOutlines(const TObjekt& o) {
  std::vector<SegmentOutline> out;
  if (o.Kind != kTrack) return out;
  for (size_t i = 0; i + 1 < o.Points.size(); ++i)
    out.push_back(CapsulePolygon(RoundPoint(o.Points[i]), RoundPoint(o.Points[i + 1]), o.Width + 50, 1));
  return out;
}

IntRect WidthMarker(TObjekt& o) {
  std::unique_ptr<TObjekt> grown = GrownCopy(o, 50);
  return WidenRect(BoundingRect(*grown), 50);
}

bool CheckedWidth(const TObjekt& o, int32_t& width) {
  switch (o.Kind) {
    case kTrack: width = o.Width; return true;
    case kCircle: width = RoundI(double(o.Size1) - o.Size2); return true;
    case kText:
      // Text without strokes has no width and is not checked.
      if (o.Strokes.empty()) return false;
      width = o.Strokes[0]->Width;
      return true;
    default: return false;
  }
}

Run::Run(ObjectList& objs, const BoardSettings& b, const DrcLimits& l, const IntRect& a, const DrcOptions& options,
         DrcResult& result)
    : objects(objs), board(b), limits(l), area(a), layers(b.Layers()), options_(options), result_(result) {
  NormalizeRect(area);
  regionCtx.layers = layers;
  // The second flag is false here, while the continuity cache passes true to widen thermal pads
  // for their spokes.
  BoundsContext bounds{&layers, false};
  rects.reserve(objects.size());
  for (const auto& o : objects) rects.push_back(BoundingRect(*o, bounds));
}

void Run::Begin() {
  lastPercent_ = -1;
  if (options_.progress) options_.progress(0, Message{"Drc.Running", {}});
}

bool Run::Step(size_t i) {
  if (result_.aborted) return false;
  if (options_.cancel && options_.cancel()) {
    result_.aborted = true;
    return false;
  }
  if (options_.progress && !objects.empty()) {
    // For i 50 of 200 this is 25; the callback fires only when the value changes.
    int percent = int(i * 100 / objects.size());
    if (percent != lastPercent_) {
      lastPercent_ = percent;
      options_.progress(percent, Message{"Drc.Running", {}});
    }
  }
  return true;
}

bool Run::InArea(const IntRect& r) const {
  IntRect n = r;
  NormalizeRect(n);
  return Overlap(n, area);
}

void Run::Add(const char* id, uint8_t kind, int32_t layer, IntRect marker, size_t object, int64_t other,
              std::vector<SegmentOutline> outlines) {
  NormalizeRect(marker);
  // Findings outside the area are dropped before the limit test, so they never count toward the
  // limit.
  if (!InArea(marker) || result_.aborted) return;
  // The finding past the limit is not stored; it sets aborted and the reason, and RunDrc then
  // skips the later checks.
  if (result_.findings.size() >= kDrcFindingLimit) {
    result_.aborted = true;
    result_.stopped = Message{"Drc.TooManyFindings", {std::to_string(kDrcFindingLimit)}};
    return;
  }
  DrcFinding f;
  f.text = Message{id, {}};
  f.kind = kind;
  f.layer = layer;
  f.marker = marker;
  f.outlines = std::move(outlines);
  f.object = int32_t(object);
  f.other = int32_t(other);
  result_.findings.push_back(std::move(f));
}

void Run::Add(Message text, uint8_t kind, int32_t layer, IntRect marker, size_t object, int64_t other) {
  size_t before = result_.findings.size();
  Add(text.id.c_str(), kind, layer, marker, object, other);
  // The text is replaced only when the call above really appended a finding.
  if (result_.findings.size() > before) result_.findings.back().text = std::move(text);
}

}  // namespace drc

DrcResult RunDrc(ObjectList& objects, const BoardSettings& board, const DrcLimits& limits, const IntRect& area,
                 const DrcOptions& options) {
  DrcResult result;
  drc::Run run(objects, board, limits, area, options, result);
  using Check = void (*)(drc::Run&);
  struct Entry {
    bool on;
    Check check;
  };
  const Entry checks[] = {
      {limits.Bohrungen, drc::DrillDistance},
      {limits.BohrMin || limits.BohrMax || limits.RingMin, drc::PadChecks},
      {limits.TrackMin, drc::TrackWidth},
      {limits.BestMin, drc::SilkWidth},
      {limits.Kupfer, drc::CopperDistance},
      {limits.SilkOnPad, drc::SilkOnPad},
      {limits.HoleOnSMD, drc::HoleOnSmd},
      {limits.PadOhneLS || limits.LSFremd, drc::SolderMask},
      {true, drc::NetChecks},
  };
  try {
    for (const Entry& e : checks) {
      if (run.Aborted()) break;
      if (!e.on) continue;
      // Begin resets the last percent so each check starts its progress at 0.
      run.Begin();
      e.check(run);
    }
  } catch (...) {
    // For example, the pair limit of the copper distance check throws here.
    result.aborted = true;
    result.stopped = CurrentJobFailure();
  }
  // The caption counts every finding made and is also sent with the final 100 percent.
  result.caption = Message{"Drc.Entries", {std::to_string(result.findings.size())}};
  if (options.progress) options.progress(100, result.caption);
  return result;
}

}  // namespace tf
