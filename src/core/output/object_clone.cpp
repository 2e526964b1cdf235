/*
 * Deep copies of board objects: the fixed fields go through a head buffer written from the source
 * and read into a new object, then the variable members are copied and strokes are cloned
 * recursively. CamOriginObjects then shifts all the copies.
 */
#include "output/object_clone.h"

#include "model/geometry.h"

namespace tf {

std::unique_ptr<TObjekt> CloneObject(const TObjekt& o) {
  auto c = std::make_unique<TObjekt>();
  uint8_t head[kHeadSize] = {};
  WriteHead(o, head);
  ReadHead(head, *c);
  c->Points = o.Points;
  c->Closed = o.Closed;
  c->Text = o.Text;
  c->Name = o.Name;
  c->Groups = o.Groups;
  c->Strokes.reserve(o.Strokes.size());
  for (const auto& s : o.Strokes) c->Strokes.push_back(CloneObject(*s));
  return c;
}

ObjectList CloneObjects(const ObjectList& list) {
  ObjectList out;
  out.reserve(list.size());
  for (const auto& o : list) out.push_back(CloneObject(*o));
  return out;
}

ObjectList CamOriginObjects(const TPlatine& board) {
  ObjectList out = CloneObjects(board.Objects);
  // Example: OriginX = 5000 moves the copies by -5 board units in x.
  const double dx = -(board.OriginX / 1000.0);
  const double dy = -(board.OriginY / 1000.0 + board.SizeY);
  for (auto& o : out) MoveObject(*o, dx, dy);
  return out;
}

}  // namespace tf
