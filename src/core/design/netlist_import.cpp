/*
 * Brings a board in line with a netlist in two phases. Check indexes the parts already on the
 * board, finds every footprint the netlist needs and checks that each netlist pin exists,
 * collecting all errors. Apply runs only when Check found none: it removes or keeps parts gone
 * from the netlist, then adds, swaps or updates each planned part, sets pad nets and rebuilds
 * rubber bands. onBoard_, netOf_, placed_ and wanted_ carry what earlier steps learned into later
 * ones.
 */
#include "design/netlist_import.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "design/placement.h"
#include "design/rubber_bands.h"
#include "model/geometry.h"
#include "text/stroke_text.h"

namespace tf {

namespace {

constexpr double kGap = 200;  // between parts placed side by side, board units

// Apply picks the action from the fields: no existing record means Add, an existing record with a
// footprint means Swap, and an existing record without one means Update.
struct Plan {
  const NetlistPart* part = nullptr;
  ComponentRef existing;                // on the board, or null for a new part
  const Footprint* footprint = nullptr;  // to place (new part or swap), null when the part stays
};

std::string PinKey(const std::string& ref, const std::string& pin) { return ref + '\x1f' + pin; }

ComponentRef RecordOf(const NetlistPart& p) {
  return std::make_shared<const Component>(Component{p.reference, p.value, p.footprint, p.fields});
}

// Gives every member of `old` the record `now`; the reference text follows a new reference.
void ReplaceComponent(ObjectList& list, const Component* old, const ComponentRef& now) {
  for (auto& o : list) {
    if (o->Part.get() != old) continue;
    // Only text equal to the old reference is renamed, and only when the reference changes; every
    // object of the part gets the new record.
    if (o->Kind == kText && o->Text == old->Reference && now->Reference != old->Reference) {
      o->Text = now->Reference;
      BuildTextStrokes(*o);
    }
    o->Part = now;
  }
}

// Lays new parts out in rows below everything on the board.
class Shelf {
 public:
  // Rows start 500 units below the lower of the board's bottom edge and the lowest object.
  // Example: SizeY 10000 and lowest object -12000 give top_ -12500.
  Shelf(const ObjectList& board, const BoardSettings& s) {
    Extent all = ObjectsExtent(board);
    top_ = std::min(-double(s.SizeY), all.empty ? 0.0 : all.minY) - 500;
    limit_ = std::max(double(s.SizeX), 10000.0);
  }

  // Moves the objects from `first` on (placed around the origin) into the next free place.
  void Put(ObjectList& board, size_t first) {
    Extent e = ObjectsExtent(board, first);
    if (e.empty) return;
    double w = e.maxX - e.minX, h = e.maxY - e.minY;
    // A row wraps only once it holds a part, so a part wider than the limit is still placed, alone
    // on its row.
    if (x_ > 0 && x_ + w > limit_) {
      x_ = 0;
      // The next row starts below the tallest part of the current row, plus the gap.
      top_ -= row_ + kGap;
      row_ = 0;
    }
    // Aligns the part's left edge with x_ and its top edge with top_; with y upwards the rows grow
    // downwards.
    double dx = x_ - e.minX, dy = top_ - e.maxY;
    for (size_t i = first; i < board.size(); ++i) MoveObject(*board[i], dx, dy);
    x_ += w + kGap;
    row_ = std::max(row_, h);
  }

 private:
  double x_ = 0, top_ = 0, row_ = 0, limit_ = 0;
};

class Importer {
 public:
  Importer(ObjectList& board, const BoardSettings& settings, const Netlist& netlist, FootprintLibrary& library,
           const NetlistImportOptions& options, NetlistImportResult& res)
      : board_(board), settings_(settings), nl_(netlist), lib_(library), opt_(options), res_(res),
        rep_(res.report) {}

  bool Check() {
    for (const auto& o : board_) {
      if (!o->Part) continue;
      // try_emplace keeps the first record seen per reference; only pads sharing that record count
      // as placed pins.
      auto [it, added] = onBoard_.try_emplace(o->Part->Reference, o->Part);
      if (o->IsPadLike() && it->second == o->Part) placedPins_.insert(PinKey(o->Part->Reference, o->Pin));
    }
    std::unordered_map<std::string, std::vector<const NetlistNode*>> pins;
    for (const NetlistNet& net : nl_.nets)
      for (const NetlistNode& node : net.nodes) {
        pins[node.reference].push_back(&node);
        // CheckNetlist has already rejected a pin on two nets, so this overwrite only repeats the
        // same net.
        netOf_[PinKey(node.reference, node.pin)] = net.name;
      }
    const std::string& f = nl_.file;
    for (const NetlistPart& part : nl_.parts) {
      Plan plan;
      plan.part = &part;
      if (auto it = onBoard_.find(part.reference); it != onBoard_.end()) plan.existing = it->second;
      // A part without a footprint is reported and left out of plans_.
      if (part.footprint.empty()) {
        res_.errors.push_back({"NetlistNoFootprint", {f, std::to_string(part.line), part.reference}});
        continue;
      }
      // The library is only asked for new parts or changed footprint names; a read error from the
      // library is reported in place of the not-found message.
      if (!plan.existing || plan.existing->Footprint != part.footprint) {
        Message error;
        plan.footprint = lib_.Find(part.footprint, &error);
        if (!plan.footprint) {
          res_.errors.push_back(error.empty() ? Message{"NetlistFootprintNotFound",
                                                        {f, std::to_string(part.line), part.footprint, part.reference}}
                                              : error);
          continue;
        }
      }
      // Netlist pins are checked against the new footprint's pads or, for an unchanged part, the
      // pads already on the board.
      for (const NetlistNode* node : pins[part.reference])
        if (!HasPin(plan, node->pin))
          res_.errors.push_back(
              {"NetlistMissingPin", {f, std::to_string(node->line), part.reference, node->pin, part.footprint}});
      plans_.push_back(std::move(plan));
    }
    // Errors from all parts are collected; any error stops the import before Apply, so the board
    // is left as it was.
    return res_.errors.empty();
  }

  void Apply() {
    rep_.notes = nl_.notes;
    RemoveMissing();
    Shelf shelf(board_, settings_);
    // Footprint notes are copied once per footprint, however many parts use it.
    std::unordered_set<const Footprint*> noted;
    for (Plan& plan : plans_) {
      if (plan.footprint && noted.insert(plan.footprint).second)
        rep_.notes.insert(rep_.notes.end(), plan.footprint->notes.begin(), plan.footprint->notes.end());
      if (!plan.existing) Add(plan, shelf);
      else if (plan.footprint) Swap(plan);
      else Update(plan);
    }
    AssignNets();
    // Bands are rebuilt after nets are assigned, so they see the new nets.
    BandResult bands = RebandNets(board_, settings_);
    rep_.bands = bands.bands;
    rep_.nets = bands.nets;
    for (const auto& [a, b] : bands.shorts) {
      rep_.changes.push_back({"NetlistTrackShort", {a, b}});
      ++rep_.shorts;
    }
    rep_.changed = rep_.changed || bands.changed;
  }

 private:
  bool HasPin(const Plan& plan, const std::string& pin) const {
    if (plan.footprint) {
      for (const auto& o : plan.footprint->objects)
        if (o->IsPadLike() && o->Pin == pin) return true;
      return false;
    }
    // An unchanged part is checked against placedPins_, filled in Check.
    return placedPins_.count(PinKey(plan.part->reference, pin)) > 0;
  }

  void Change(Message m) {
    rep_.changes.push_back(std::move(m));
    rep_.changed = true;
  }

  void RemoveMissing() {
    for (const NetlistPart& p : nl_.parts) wanted_.insert(p.reference);
    std::vector<std::string> gone;
    for (const auto& [ref, part] : onBoard_)
      if (!wanted_.count(ref)) gone.push_back(ref);
    // Sorting makes the report order independent of hash order.
    std::sort(gone.begin(), gone.end());
    for (const std::string& ref : gone) {
      if (!opt_.removeMissing) {
        rep_.changes.push_back({"NetlistNotInNetlist", {ref}});
        ++rep_.kept;
        continue;
      }
      const Component* part = onBoard_[ref].get();
      // Deletes the objects of the first record seen for this reference.
      DeleteObjects(board_, [part](const TObjekt& o) { return o.Part.get() == part; });
      Change({"NetlistRemoved", {ref}});
      ++rep_.removed;
    }
  }

  void Add(const Plan& plan, Shelf& shelf) {
    // The footprint is placed with a default placement, then the shelf moves the objects appended
    // from index first.
    size_t first = PlaceFootprint(board_, *plan.footprint, RecordOf(*plan.part), {}, opt_.clearance);
    shelf.Put(board_, first);
    placed_.insert(plan.part->reference);
    Change({"NetlistAdded", {plan.part->reference, plan.part->value, plan.part->footprint}});
    ++rep_.added;
  }

  void Swap(const Plan& plan) {
    const Component* old = plan.existing.get();
    std::optional<Placement> at;
    // Fitting the old library footprint to the board gives the part's current placement; failing
    // that, the fallback below is used.
    if (const Footprint* before = lib_.Find(old->Footprint)) at = FitPlacement(board_, old, *before);
    if (!at) {
      // Without the old footprint: the new one centred where the old one was.
      Placement p;
      p.bottom = ComponentOnBottom(board_, old);
      Extent was, pads;
      for (const auto& o : board_)
        if (o->Part.get() == old) was.Add(BoundingRect(*o));
      for (const auto& o : plan.footprint->objects)
        if (o->IsPadLike()) pads.Add(BoundingRect(*o));
      // Example: old objects spanning x 1000 to 1400 and new pads spanning -100 to 100 give an
      // origin x of 1200.
      if (!was.empty && !pads.empty)
        p.origin = {float((was.minX + was.maxX - pads.minX - pads.maxX) / 2),
                    float((was.minY + was.maxY - pads.minY - pads.maxY) / 2)};
      at = p;
    }
    // The old objects are deleted before the new footprint is placed at the found placement.
    DeleteObjects(board_, [old](const TObjekt& o) { return o.Part.get() == old; });
    PlaceFootprint(board_, *plan.footprint, RecordOf(*plan.part), *at, opt_.clearance);
    placed_.insert(plan.part->reference);
    Change({"NetlistFootprintChanged", {plan.part->reference, old->Footprint, plan.part->footprint}});
    ++rep_.footprints;
    if (old->Value != plan.part->value) {
      Change({"NetlistValueChanged", {plan.part->reference, old->Value, plan.part->value}});
      ++rep_.values;
    }
  }

  void Update(const Plan& plan) {
    const Component* old = plan.existing.get();
    ComponentRef now = RecordOf(*plan.part);
    // An identical record changes nothing; a change in fields alone marks the board changed
    // without a message.
    if (*now == *old) return;
    if (old->Value != now->Value) {
      Change({"NetlistValueChanged", {now->Reference, old->Value, now->Value}});
      ++rep_.values;
    }
    rep_.changed = true;  // fields
    ReplaceComponent(board_, old, now);
  }

  // Pins missing from the netlist get kNoNet, the empty string, shown as "-" in messages.
  void AssignNets() {
    for (auto& o : board_) {
      if (!o->Part || !o->IsPadLike()) continue;
      auto it = netOf_.find(PinKey(o->Part->Reference, o->Pin));
      const std::string& net = it == netOf_.end() ? kNoNet : it->second;
      if (net == o->Net) continue;
      // New and swapped parts are reported as such, parts gone from the netlist by that line.
      if (!placed_.count(o->Part->Reference) && wanted_.count(o->Part->Reference)) {
        Change({"NetlistPinNetChanged", {o->Part->Reference, o->Pin, o->Net.empty() ? "-" : o->Net,
                                         net.empty() ? "-" : net}});
        ++rep_.pinNets;
      }
      o->Net = net;
      rep_.changed = true;
    }
  }

  // Empty net name for pins the netlist leaves unconnected.
  static inline const std::string kNoNet;
  ObjectList& board_;
  const BoardSettings& settings_;
  const Netlist& nl_;
  FootprintLibrary& lib_;
  const NetlistImportOptions& opt_;
  NetlistImportResult& res_;
  NetlistReport& rep_;
  // First component record per reference, taken from the board in Check.
  std::unordered_map<std::string, ComponentRef> onBoard_;
  std::unordered_map<std::string, std::string> netOf_;
  std::unordered_set<std::string> placedPins_;  // "ref\x1fpin" of the pads already on the board
  // References added or swapped in Apply; AssignNets reports no per-pin changes for them.
  std::unordered_set<std::string> placed_;
  // Every reference in the netlist, filled by RemoveMissing, which Apply runs before AssignNets
  // reads it.
  std::unordered_set<std::string> wanted_;
  std::vector<Plan> plans_;
};

}  // namespace

// When Check fails, res.ok stays false, res.errors holds the errors and the board is unchanged.
NetlistImportResult ImportNetlist(ObjectList& board, const BoardSettings& settings, const Netlist& netlist,
                                  FootprintLibrary& library, const NetlistImportOptions& options) {
  NetlistImportResult res;
  Importer im(board, settings, netlist, library, options, res);
  if (!im.Check()) return res;
  im.Apply();
  res.ok = true;
  return res;
}

}  // namespace tf
