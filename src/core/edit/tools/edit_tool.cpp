/*
 * Implements the edit tool as a state machine held in drag_. A left press picks an object, updates
 * the selection, and starts one of four drags: a selection frame, a move of the selection, or, on
 * a node handle of an already selected object, a node drag or an arc-handle drag. Move feeds the
 * active drag and Release commits it. Reset returns to Drag::None after either Release or Cancel.
 * Node and arc drags take their undo snapshot at the first real change, tracked by stepTaken_; a
 * move takes its snapshot at release. A virtual node becomes a real point at its first change, and
 * Cancel removes it again.
 */
#include "edit/tools/edit_tool.h"

#include <cmath>

#include "edit/tools/snap.h"
#include "model/geometry.h"
#include "model/object_region.h"
#include "model/selection.h"
#include "model/undo.h"

namespace tf {

namespace {

IntRect FrameRect(TFloatPoint a, TFloatPoint b) {
  // Coordinates are rounded and then normalised, so it does not matter which corner the drag
  // started from.
  IntRect r{int32_t(std::lround(a.x)), int32_t(std::lround(a.y)), int32_t(std::lround(b.x)), int32_t(std::lround(b.y))};
  NormalizeRect(r);
  return r;
}

bool RectsTouch(const IntRect& a, const IntRect& b) {
  // Edges are inclusive: rectangles that only share a border count as touching.
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Angle of p seen from c, degrees in [0, 360), counter-clockwise as the circles store them.
double AngleFrom(TFloatPoint c, TFloatPoint p) {
  // For example, c (0,0) and p (0,-1) give -90, which becomes 270.
  double a = std::atan2(double(p.y) - c.y, double(p.x) - c.x) * 180.0 / kPi;
  return a < 0 ? a + 360.0 : a;
}

}  // namespace

// ignoreRelease_ and firstMovePending_ are left as they are; each is cleared by its own event.
void EditTool::Reset() {
  drag_ = Drag::None;
  overNode_ = false;
  object_ = node_ = -1;
  stepTaken_ = false;
  arcPreview_.reset();
  figure_.Clear();
}

int EditTool::Pick(ToolContext& ctx, TFloatPoint at) const {
  return PickObject(ctx.project.Objects(), ctx.project.working.Layers(), ctx.index,
                    {RoundPoint(at), ctx.view.zoom, false});
}

std::string EditTool::HintId() const {
  if (drag_ == Drag::Frame) return StatusHintId(kToolEdit, "frame");
  if (overNode_ || drag_ == Drag::Node || drag_ == Drag::ArcHandle) return StatusHintId(kToolEdit, "node");
  return StatusHintId(kToolEdit);
}

void EditTool::Press(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button == kRightButton) {
    // A right press during a drag is ignored.
    if (drag_ == Drag::None) PressRight(ctx, e, out);
    return;
  }
  if (e.button != kLeftButton) return;
  ObjectList& list = ctx.project.Objects();
  const LayerContext layers = ctx.project.working.Layers();
  out.nameLabel = std::string();
  const int i = Pick(ctx, e.board);
  out.selectionChanged = true;
  out.boardChanged = true;  // selection colours
  if (i < 0) {
    // Without Shift, a frame started on empty space first clears the selection. With Shift, it
    // adds to the selection.
    if (!e.mods.shift) DeselectAll(list);
    anchor_ = current_ = e.board;
    drag_ = Drag::Frame;
    return;
  }
  TObjekt& o = *list[size_t(i)];
  const bool wasSelected = o.Selected != 0;
  // Without Shift, clicking an unselected object selects only that object, and only if its layer
  // is shown. Shift toggles the object instead.
  if (!wasSelected && !e.mods.shift) DeselectAll(list);
  if (e.mods.shift)
    SelectObject(list, size_t(i), !wasSelected, e.mods.alt);
  else if (ObjectShown(layers, o))
    SelectObject(list, size_t(i), true, e.mods.alt);
  anchor_ = e.board;
  drag_ = Drag::Move;
  // The first Move event after the press is swallowed in Move.
  firstMovePending_ = true;
  std::vector<const TObjekt*> moved;
  for (const auto& p : list)
    if (p->Selected) moved.push_back(p.get());
  // Every object selected after this press takes part in the move.
  move_.Begin(std::move(moved), anchor_, SelectionBounds(list));

  // Node handles only count on an object that was already selected before this press. A first
  // click only selects it and starts a move.
  if (!wasSelected || !HasNodeHandles(o)) return;
  const int node = NodeAt(o, e.board, ctx.view.zoom, ctx.switches.virtualNodes);
  if (node < 0) return;
  object_ = i;
  node_ = node;
  stepTaken_ = false;
  firstNodeMove_ = true;
  if (o.Kind == kCircle) {
    drag_ = Drag::ArcHandle;
    // For circles, Spokes and Width hold the start and stop angles. Node 0 moves the start angle
    // and any other node moves the stop angle.
    startAngle_ = o.Spokes;
    stopAngle_ = o.Width;
    return;
  }
  drag_ = Drag::Node;
  // Node numbers from kVirtualNodeBase up are virtual nodes. The number minus the base is the edge
  // index, and the anchor is that edge's midpoint.
  virtualNode_ = node >= kVirtualNodeBase;
  anchor_ = virtualNode_ ? EdgeMidpoint(o.Points, size_t(node - kVirtualNodeBase)) : o.Points[size_t(node)];
  nodePos_ = anchor_;
}

void EditTool::PressRight(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  ObjectList& list = ctx.project.Objects();
  out.nameLabel = std::string();
  const int i = Pick(ctx, e.board);
  out.menu = MenuRequest::Context;
  out.menuObject = i;
  if (i < 0) return;
  TObjekt& o = *list[size_t(i)];
  // A right click on an unselected object selects only that object before the context menu opens.
  if (!o.Selected) {
    DeselectAll(list);
    SelectObject(list, size_t(i), true);
    out.selectionChanged = out.boardChanged = true;
    return;
  }
  // Only ungrouped tracks and zones offer the node menu, and virtual nodes are not considered for
  // it.
  if ((o.Kind == kTrack || o.Kind == kZone) && o.Groups.empty()) {
    const int node = NodeAt(o, e.board, ctx.view.zoom, false);
    if (node >= 0) {
      out.menu = MenuRequest::Node;
      out.menuNode = node;
    }
  }
}

void EditTool::Move(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  // Without the left button held, or without a drag in progress, the event only updates the hover.
  if (!(e.buttons & kLeftButton) || drag_ == Drag::None) {
    Hover(ctx, e, out);
    return;
  }
  switch (drag_) {
    case Drag::Frame:
      current_ = e.board;
      figure_.frame = {{anchor_, current_}};
      out.overlayChanged = true;
      break;
    case Drag::Move:
      if (firstMovePending_) {
        firstMovePending_ = false;
        return;
      }
      if (move_.Update(ctx, e)) {
        figure_.Clear();
        move_.FillOverlay(figure_);
        out.overlayChanged = true;
      }
      out.hasReadout = true;
      out.readout = ReadoutKind::Delta;
      out.readoutValue = move_.Vector();
      break;
    case Drag::Node: MoveNode(ctx, e, out); break;
    case Drag::ArcHandle: MoveArcHandle(ctx, e, out); break;
    case Drag::None: break;
  }
}

void EditTool::Hover(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  const ObjectList& list = ctx.project.Objects();
  const int i = Pick(ctx, e.board);
  out.nameLabel = i >= 0 ? list[size_t(i)]->Name : std::string();
  overNode_ = false;
  if (i >= 0) {
    const TObjekt& o = *list[size_t(i)];
    overNode_ = o.Selected && HasNodeHandles(o) && NodeAt(o, e.board, ctx.view.zoom, ctx.switches.virtualNodes) >= 0;
  }
  out.nodeCursor = overNode_;
  out.hintId = HintId();
}

void EditTool::NodePreview(const TObjekt& o) {
  figure_.Clear();
  const size_t n = o.Points.size();
  const bool inserted = virtualNode_ && stepTaken_;
  // The point being dragged and its neighbours (zones: cyclic).
  const size_t k = size_t(node_);
  OverlayPolyline line;
  line.width = o.Width;
  auto at = [&](size_t j) { return j == k ? nodePos_ : o.Points[j]; };
  // Before insertion, a virtual node is previewed between the two ends of its edge. On a 4-point
  // zone, edge 3 runs from Points[3] through nodePos_ to Points[0].
  if (!inserted && virtualNode_) {
    const size_t seg = k - kVirtualNodeBase;
    line.points = {o.Points[seg], nodePos_, o.Points[(seg + 1) % n]};
  } else {
    // For a zone, the neighbours wrap around the ring. For a track, the end points have only one
    // neighbour.
    if (k > 0)
      line.points.push_back(at(k - 1));
    else if (o.Kind == kZone)
      line.points.push_back(at(n - 1));
    line.points.push_back(nodePos_);
    if (k + 1 < n)
      line.points.push_back(at(k + 1));
    else if (o.Kind == kZone)
      line.points.push_back(at(0));
  }
  figure_.lines.push_back(std::move(line));
}

void EditTool::MoveNode(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  ObjectList& list = ctx.project.Objects();
  if (object_ < 0 || size_t(object_) >= list.size()) return;
  TObjekt& o = *list[size_t(object_)];
  const BoardSettings& w = ctx.project.working;
  const TFloatPoint v = GridMove({e.board.x - anchor_.x, e.board.y - anchor_.y}, w.GridStep, e.mods.ctrl);
  TFloatPoint p{anchor_.x + v.x, anchor_.y + v.y};
  const bool virtualStart = virtualNode_ && !stepTaken_;
  if (e.mods.shift) {
    // With Shift held, the point is aligned with its neighbours. The exception is the first move
    // of a virtual node, which does not align. A ShiftSnap catch from the cursor, excluding the
    // dragged object, then overrides the result.
    if (!(virtualStart && firstNodeMove_)) {
      const size_t n = o.Points.size(), k = virtualStart ? size_t(node_ - kVirtualNodeBase) : size_t(node_);
      std::optional<TFloatPoint> prev, next;
      if (virtualStart) {
        prev = o.Points[k];
        next = o.Points[(k + 1) % n];
      } else {
        if (k > 0) prev = o.Points[k - 1];
        else if (o.Kind == kZone) prev = o.Points[n - 1];
        if (k + 1 < n) next = o.Points[k + 1];
        else if (o.Kind == kZone) next = o.Points[0];
      }
      p = ShiftAlign(p, prev, next);
    }
    if (auto caught = ShiftSnap(list, w.Layers(), ctx.index, e.board, {&o, false})) p = *caught;  // from the cursor
  }
  firstNodeMove_ = false;
  // With no change, no snapshot is taken, so a click on a node without moving leaves ReleaseNode
  // nothing to do.
  if (p == nodePos_) return;
  nodePos_ = p;
  if (!stepTaken_) {
    TakeSnapshot(ctx.project);
    stepTaken_ = true;
    if (virtualNode_) {
      const size_t seg = size_t(node_ - kVirtualNodeBase);
      // The anchor, which is the edge midpoint, is inserted after the edge's first point, and
      // node_ becomes its real index. For example, edge 2 gives index 3.
      o.Points.insert(o.Points.begin() + long(seg + 1), anchor_);
      node_ = int(seg + 1);
      out.boardChanged = true;
    }
  }
  NodePreview(o);
  out.overlayChanged = true;
  out.hasReadout = true;
  out.readoutValue = p;
}

void EditTool::MoveArcHandle(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  ObjectList& list = ctx.project.Objects();
  if (object_ < 0 || size_t(object_) >= list.size()) return;
  TObjekt& o = *list[size_t(object_)];
  const double a = AngleFrom(o.Pos, e.board);
  // Angles snap to 15-degree steps unless Ctrl is held. For example, 52 becomes 45. 355 rounds to
  // 24 steps, which is 360, and the modulo turns that into 0.
  int angle = e.mods.ctrl ? int(std::lround(a)) : int(std::lround(a / 15.0)) * 15;
  angle %= 360;
  int start = startAngle_, stop = stopAngle_;
  (node_ == 0 ? start : stop) = angle;
  out.hasReadout = true;
  out.readout = ReadoutKind::Angles;
  out.readoutValue = {float(start), float(stop)};
  // The preview is rebuilt only when the angles differ from the current preview, or, before any
  // preview exists, from the object itself.
  if (arcPreview_ && arcPreview_->Spokes == start && arcPreview_->Width == stop) return;
  if (!arcPreview_ && start == o.Spokes && stop == o.Width) return;
  if (!stepTaken_) {
    TakeSnapshot(ctx.project);
    stepTaken_ = true;
  }
  // The object keeps its angles until release; only the copy shows the new ones.
  arcPreview_ = CopyObject(o);
  o.CopyMark = 0;
  arcPreview_->Spokes = start;
  arcPreview_->Width = stop;
  arcPreview_->Selected = 0;
  figure_.Clear();
  figure_.objects = {arcPreview_.get()};
  out.overlayChanged = true;
}

void EditTool::Release(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (e.button != kLeftButton) return;
  // The release that follows a double click is skipped.
  if (ignoreRelease_) {
    ignoreRelease_ = false;
    return;
  }
  ObjectList& list = ctx.project.Objects();
  switch (drag_) {
    case Drag::Frame: ReleaseFrame(ctx, out); break;
    case Drag::Move:
      // A press with no movement takes no snapshot and changes nothing.
      if (move_.Moved()) {
        TakeSnapshot(ctx.project);
        const TFloatPoint v = move_.Vector();
        for (auto& o : list)
          if (o->Selected) MoveObject(*o, v.x, v.y);
        out.boardChanged = true;
        out.selectionChanged = true;
      }
      break;
    case Drag::Node: ReleaseNode(ctx, out); break;
    case Drag::ArcHandle:
      if (arcPreview_ && object_ >= 0 && size_t(object_) < list.size()) {
        TObjekt& o = *list[size_t(object_)];
        o.Spokes = arcPreview_->Spokes;
        o.Width = arcPreview_->Width;
        out.boardChanged = out.selectionChanged = true;
      }
      break;
    case Drag::None: break;
  }
  Reset();
  out.overlayChanged = true;
}

void EditTool::ReleaseFrame(ToolContext& ctx, ToolOutput& out) {
  ObjectList& list = ctx.project.Objects();
  const LayerContext layers = ctx.project.working.Layers();
  const IntRect r = FrameRect(anchor_, current_);
  const RegionContext rc{layers};
  for (size_t i : ctx.index.Candidates(list, r)) {
    const TObjekt& o = *list[i];
    if (o.Selected || !ObjectShown(layers, o)) continue;
    const IntRect b = BoundingRect(o);
    // An object lying wholly inside the frame is selected. Otherwise its region must touch the
    // frame, or its bounding rectangle must when the region is empty. Objects that are already
    // selected or hidden are skipped.
    bool touches = b.Left >= r.Left && b.Right <= r.Right && b.Top >= r.Top && b.Bottom <= r.Bottom;
    if (!touches) {
      const Region region = ObjectRegion(o, rc);
      touches = region.Empty() ? RectsTouch(b, r) : region.TouchesRect(r);
    }
    if (touches) SelectObject(list, i, true);
  }
  out.selectionChanged = out.boardChanged = true;
}

void EditTool::ReleaseNode(ToolContext& ctx, ToolOutput& out) {
  ObjectList& list = ctx.project.Objects();
  if (!stepTaken_ || object_ < 0 || size_t(object_) >= list.size()) return;
  TObjekt& o = *list[size_t(object_)];
  const size_t k = size_t(node_);
  if (k >= o.Points.size()) return;
  // A virtual node released at its starting point is taken out again, so the point list ends as it
  // was.
  if (virtualNode_ && nodePos_ == anchor_)
    o.Points.erase(o.Points.begin() + long(k));
  else
    o.Points[k] = nodePos_;
  out.boardChanged = out.selectionChanged = true;
}

void EditTool::DoubleClick(ToolContext& ctx, const ToolEvent& e, ToolOutput& out) {
  if (drag_ != Drag::None) Reset();
  // The release that ends the double click must not act on the drag that was just reset.
  ignoreRelease_ = true;
  const int i = Pick(ctx, e.board);
  if (i < 0) return;
  const uint8_t kind = ctx.project.Objects()[size_t(i)]->Kind;
  if (kind == kText || kind == kLegacyText) out.editText = i;
}

void EditTool::Cancel(ToolContext& ctx, ToolOutput& out) {
  // A node drag changes its object only at the release, but a virtual node became a point at once.
  ObjectList& list = ctx.project.Objects();
  // Only an inserted virtual node has changed the points before release, so only that case needs
  // undoing here.
  if (drag_ == Drag::Node && virtualNode_ && stepTaken_ && object_ >= 0 && size_t(object_) < list.size()) {
    std::vector<TFloatPoint>& pts = list[size_t(object_)]->Points;
    if (size_t(node_) < pts.size()) pts.erase(pts.begin() + node_);
    out.boardChanged = true;
  }
  Reset();
  out.overlayChanged = true;
}

}  // namespace tf
