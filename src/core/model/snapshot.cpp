/*
 * Packs a board's object list into a few flat arrays and rebuilds objects from them. Take sizes
 * new arrays with a counting walk. Pack then appends one record per object in list order, and each
 * text's strokes follow its own record. Pad links are stored as list positions. Unpack reads the
 * arrays back in the same order through a Cursor, so Pack and Unpack must agree on record order
 * and on the per-record order of groups then links, and text, name, pin then net. RestoreInto
 * reuses the target's objects and turns positions back into pointers into the target.
 */
#include "model/snapshot.h"

#include <algorithm>

#include "model/pointer_map.h"

namespace tf {

namespace {

struct Totals {
  size_t records = 0, points = 0, ints = 0, chars = 0;
};

// Adds what Pack will append for o and its strokes. Every connection is counted, though Pack keeps
// only those it can place, so the ints total can only come out too large.
void Count(const TObjekt& o, Totals& t) {
  ++t.records;
  if (o.HasPoints()) t.points += o.Points.size();
  t.ints += o.Groups.size();
  if (o.IsPadLike()) t.ints += o.ConnectionList.size();
  t.chars += o.Text.size() + o.Name.size() + o.Pin.size() + o.Net.size();
  if (o.Kind == kText)
    for (const auto& s : o.Strokes) Count(*s, t);
}

// True when o could need the position lookup; when no object has any, Take skips building the map.
bool HasLinks(const std::unique_ptr<TObjekt>& o) {
  return (o->IsPadLike() && !o->ConnectionList.empty()) || o->FromPad || o->ToPad;
}

}  // namespace

// Running offsets into records_, points_, ints_ and chars_; each Unpack advances them by exactly
// what Pack appended for that record.
struct Snapshot::Cursor {
  size_t record = 0, point = 0, integer = 0, character = 0;
};

// A text's record is pushed before its strokes are packed recursively, so r.strokes stroke records
// (with their own strokes) directly follow it, the order Unpack reads.
template <typename PadIndex>
void Snapshot::Pack(const TObjekt& o, const PadIndex& padIndex) {
  Record r;
  r.head = o;
  if (o.Kind == kZone) {
    // Zone vertices are stored rounded to whole units through RoundPoint.
    for (TFloatPoint p : o.Points) points_.push_back(ToFloatPoint(RoundPoint(p)));
    r.points = uint32_t(o.Points.size());
  } else if (o.HasPoints()) {
    points_.insert(points_.end(), o.Points.begin(), o.Points.end());
    r.points = uint32_t(o.Points.size());
  }
  ints_.insert(ints_.end(), o.Groups.begin(), o.Groups.end());
  r.groups = uint32_t(o.Groups.size());
  // Links only ever name pads of the same list; anything else is dropped, as a copy would.
  if (o.IsPadLike()) {
    // Only connections whose pad has a position are kept, after the groups; Unpack reads them at
    // ints[r.groups + k].
    for (const TObjekt* c : o.ConnectionList)
      if (int32_t at = padIndex(c); at >= 0) {
        ints_.push_back(at);
        ++r.links;
      }
  }
  // -1 for a null pointer or one without a position; Unpack restores -1 as nullptr.
  r.fromPad = padIndex(o.FromPad);
  r.toPad = padIndex(o.ToPad);
  chars_ += o.Text;
  chars_ += o.Name;
  chars_ += o.Pin;
  chars_ += o.Net;
  r.text = uint32_t(o.Text.size());
  r.name = uint32_t(o.Name.size());
  r.pin = uint32_t(o.Pin.size());
  r.net = uint32_t(o.Net.size());
  // Records of boards without components stay free of the pointer array.
  if (o.Part || !parts_.empty()) {
    // Pads parts_ with empty pointers so parts_[i] belongs to records_[i]. Example: records 0 to 2
    // without a Part and record 3 with one gives three empty entries, then record 3's. Records
    // past parts_.size() are restored without a Part.
    parts_.resize(records_.size());
    parts_.push_back(o.Part);
  }
  // Only texts carry strokes, matching Count and Unpack, which builds exactly r.strokes children.
  r.strokes = o.Kind == kText ? uint32_t(o.Strokes.size()) : 0;
  records_.push_back(r);
  if (r.strokes)
    for (const auto& s : o.Strokes) Pack(*s, padIndex);
}

void Snapshot::Take(const ObjectList& list) {
  // Arrays reused from a dropped snapshot of the same board almost always fit already; only new
  // ones are sized by a counting walk, so they are allocated once.
  if (records_.capacity() == 0) {
    Totals t;
    for (const auto& o : list) Count(*o, t);
    records_.reserve(t.records);
    points_.reserve(t.points);
    ints_.reserve(t.ints);
    chars_.reserve(t.chars);
  }
  records_.clear();
  points_.clear();
  ints_.clear();
  chars_.clear();
  parts_.clear();
  // count_ counts top-level objects only; records_ is longer when texts have strokes.
  count_ = list.size();

  auto packAll = [&](const auto& padIndex) {
    for (const auto& o : list) {
      size_t at = records_.size();
      Pack(*o, padIndex);
      // Only the top-level record is cleared here; `at` is taken before Pack appends any strokes.
      records_[at].head.Selected = 0;
    }
  };
  // Fast path: with no links anywhere, every position lookup yields -1 and no map is built.
  if (!std::any_of(list.begin(), list.end(), HasLinks)) {
    packAll([](const TObjekt*) { return int32_t(-1); });
    return;
  }
  size_t pads = size_t(std::count_if(list.begin(), list.end(), [](const auto& o) { return o->IsPadLike(); }));
  // Maps each pad-like top-level object to its index in list, the index Unpack later uses on the
  // restored list.
  PointerMap<int32_t> positions(pads, -1);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->IsPadLike()) positions.Insert(list[i].get(), int32_t(i));
  packAll([&positions](const TObjekt* p) { return p ? positions.Find(p) : int32_t(-1); });
}

// Must be called on records in the order Pack wrote them; recurses into strokes, which shares the
// cursor.
void Snapshot::Unpack(TObjekt& o, Cursor& at, const ObjectList& list) const {
  const Record& r = records_[at.record++];
  // Only the ObjectHead part of o is overwritten from the record.
  static_cast<ObjectHead&>(o) = r.head;
  const TFloatPoint* points = points_.data() + at.point;
  o.Points.assign(points, points + r.points);
  at.point += r.points;
  const int32_t* ints = ints_.data() + at.integer;
  o.Groups.assign(ints, ints + r.groups);
  o.ConnectionList.resize(r.links);
  // Positions index the `list` argument; in RestoreInto that is the target itself.
  for (uint32_t k = 0; k < r.links; ++k) o.ConnectionList[k] = list[size_t(ints[r.groups + k])].get();
  at.integer += r.groups + r.links;
  o.FromPad = r.fromPad >= 0 ? list[size_t(r.fromPad)].get() : nullptr;
  o.ToPad = r.toPad >= 0 ? list[size_t(r.toPad)].get() : nullptr;
  o.Text.assign(chars_, at.character, r.text);
  o.Name.assign(chars_, at.character + r.text, r.name);
  o.Pin.assign(chars_, at.character + r.text + r.name, r.pin);
  o.Net.assign(chars_, at.character + r.text + r.name + r.pin, r.net);
  at.character += r.text + r.name + r.pin + r.net;
  // at.record was already advanced, so this record's own index is one less.
  size_t self = at.record - 1;
  if (self < parts_.size()) o.Part = parts_[self];
  else o.Part.reset();
  // Keeps up to r.strokes existing stroke objects for reuse, drops the rest and allocates only the
  // missing ones.
  o.Strokes.resize(std::min(o.Strokes.size(), size_t(r.strokes)));
  o.Strokes.reserve(r.strokes);
  while (o.Strokes.size() < r.strokes) o.Strokes.push_back(std::make_unique<TObjekt>());
  for (auto& s : o.Strokes) Unpack(*s, at, list);
  // These four fields get fixed values on every restored object and stroke, whatever the record
  // held.
  o.Closed = 1;
  o.PartnerIndex = -1;
  o.Ghost = 0;
  o.CopyMark = 0;
}

void Snapshot::RestoreInto(ObjectList& target) const {
  // Shrinks or grows target to count_, keeping its existing objects.
  target.resize(std::min(target.size(), count_));
  target.reserve(count_);
  while (target.size() < count_) target.push_back(std::make_unique<TObjekt>());
  Cursor at;
  for (auto& o : target) {
    // Every target object exists before the first Unpack, so a link to a later position already
    // has a valid pointer.
    Unpack(*o, at, target);
    o->Selected = 0;
  }
}

// Builds a fresh list through RestoreInto, so the same link restoring applies.
ObjectList Snapshot::Objects() const {
  ObjectList list;
  RestoreInto(list);
  return list;
}

}  // namespace tf
