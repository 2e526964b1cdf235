#pragma once
// An undo snapshot: a board's objects packed into a few flat arrays, so taking one costs a few
// large copies instead of one allocation per object, point list and stroke. Links are kept as
// list positions and become pointers again when the snapshot is restored.
#include <cstdint>
#include <string>
#include <vector>

#include "model/objekt.h"

namespace tf {

class Snapshot {
 public:
  // Packs what copies of `list` would hold (CopyObject, RemapLinks): zone vertices on whole
  // units, Selected cleared, links to objects outside the list dropped. Reuses this snapshot's
  // arrays when they are large enough.
  void Take(const ObjectList& list);
  // Makes `target` hold copies of the packed objects, in order, links between them restored; the
  // records already in `target` are reused.
  void RestoreInto(ObjectList& target) const;
  // The packed objects as a new list.
  ObjectList Objects() const;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  struct Record {
    ObjectHead head;
    uint32_t points = 0, groups = 0, links = 0, strokes = 0, text = 0, name = 0, pin = 0, net = 0;
    int32_t fromPad = -1, toPad = -1;  // list positions
  };
  struct Cursor;
  template <typename PadIndex>
  void Pack(const TObjekt& o, const PadIndex& padIndex);
  void Unpack(TObjekt& o, Cursor& at, const ObjectList& list) const;

  size_t count_ = 0;  // objects of the list; their strokes follow each text in records_
  std::vector<Record> records_;
  std::vector<TFloatPoint> points_;
  std::vector<int32_t> ints_;  // groups, then connection positions, per record
  std::string chars_;          // text, name, pin, then net, per record
  std::vector<std::shared_ptr<const Component>> parts_;  // per record; empty while no object has one
};

}  // namespace tf
