/*
 * Writes and reads the component section in two parts. The first is a table of the components that
 * ListComponents finds, each with its reference, value, footprint and name/value fields. The
 * second holds one entry per object that has a component, pin or net; the entry names the object
 * by its position in the list and the component by its table index, or -1 for none. Every string
 * is a 32-bit length followed by its bytes, capped at kMaxComponentString. Reading needs the
 * object list to be filled already, because the entries refer to its positions.
 */
#include "files/component_section.h"

#include <algorithm>
#include <unordered_map>

#include "model/component.h"

namespace tf {

namespace {

// Strings are UTF-8 here (the section is new; nothing older has to read it), cut to the limit.
void PutString(ByteWriter& w, const std::string& s) {
  // A longer string is cut to the limit in bytes, so the reader's length check never fails on what
  // this writer produced.
  size_t n = std::min(s.size(), kMaxComponentString);
  w.I32(int32_t(n));
  w.Raw(s.data(), n);
}

std::string GetString(ByteReader& r) {
  size_t at = r.offset();
  // Count32(1) already rejects a length larger than the bytes left. The error is recorded at the
  // offset of the length field.
  size_t n = r.Count32(1);
  // A length of 300 fails here even when 300 bytes follow.
  if (r.ok() && n > kMaxComponentString) r.Fail(ReadErrorKind::kStringTooLong, at);
  return r.ok() ? r.Bytes(n) : std::string();
}

}  // namespace

size_t ComponentSectionBound(const ObjectList& list) {
  // The 8 bytes cover the two 32-bit counts: components and entries.
  size_t n = 8;
  for (const auto& o : list) {
    // Each object is counted as an entry of 16 bytes (object index, component index and two string
    // lengths) plus its pin and net, whether or not it has data. This can only overstate the size.
    n += 16 + o->Pin.size() + o->Net.size();
    if (!o->Part) continue;
    const Component& c = *o->Part;
    // A component shared by several objects is counted once for each of them. Strings are counted
    // uncut, so the bound is never below what PutString writes.
    n += 16 + c.Reference.size() + c.Value.size() + c.Footprint.size();
    for (const auto& [k, v] : c.Fields) n += 8 + k.size() + v.size();
  }
  return n;
}

void WriteComponentSection(ByteWriter& w, const ObjectList& list) {
  std::vector<const Component*> parts = ListComponents(list);
  // Each component's table position, so that an object entry can refer to it by number.
  std::unordered_map<const Component*, int32_t> index;
  w.I32(int32_t(parts.size()));
  for (const Component* c : parts) {
    index.emplace(c, int32_t(index.size()));
    PutString(w, c->Reference);
    PutString(w, c->Value);
    PutString(w, c->Footprint);
    w.I32(int32_t(c->Fields.size()));
    for (const auto& [k, v] : c->Fields) {
      PutString(w, k);
      PutString(w, v);
    }
  }
  // The entry count comes before the entries, so it is counted in a pass of its own.
  int32_t entries = 0;
  auto hasData = [](const TObjekt& o) { return o.Part || !o.Pin.empty() || !o.Net.empty(); };
  for (const auto& o : list) entries += hasData(*o);
  w.I32(entries);
  for (size_t i = 0; i < list.size(); ++i) {
    const TObjekt& o = *list[i];
    if (!hasData(o)) continue;
    w.I32(int32_t(i));
    // This relies on ListComponents having listed every component that an object of the list
    // holds.
    w.I32(o.Part ? index.at(o.Part.get()) : -1);
    PutString(w, o.Pin);
    PutString(w, o.Net);
  }
}

bool ReadComponentSection(ByteReader& r, ObjectList& list) {
  // A component takes at least its three string lengths and its field count.
  size_t count = r.Count32(16);
  std::vector<ComponentRef> parts;
  parts.reserve(count);
  for (size_t i = 0; i < count && r.ok(); ++i) {
    Component c;
    c.Reference = GetString(r);
    c.Value = GetString(r);
    c.Footprint = GetString(r);
    size_t fields = r.Count32(8);
    for (size_t k = 0; k < fields && r.ok(); ++k) {
      std::string name = GetString(r);
      // The name is read into a variable first, because the order in which function arguments are
      // evaluated is unspecified, and the key must be read before the value.
      c.Fields.emplace_back(std::move(name), GetString(r));
    }
    parts.push_back(std::make_shared<const Component>(std::move(c)));
  }
  // An entry takes at least 16 bytes: object index, component index and two string lengths.
  size_t entries = r.Count32(16);
  for (size_t e = 0; e < entries && r.ok(); ++e) {
    size_t at = r.offset();
    int32_t object = r.I32();
    int32_t part = r.I32();
    std::string pin = GetString(r);
    std::string net = GetString(r);
    if (!r.ok()) break;
    // With 10 objects and 3 components, object 10 or component 3 fails. A component of -1 is
    // allowed.
    if (object < 0 || size_t(object) >= list.size() || part < -1 || part >= int32_t(parts.size())) {
      r.Fail(ReadErrorKind::kBadPosition, at);
      break;
    }
    TObjekt& o = *list[size_t(object)];
    // A component of -1 clears any component the object already had.
    o.Part = part >= 0 ? parts[size_t(part)] : nullptr;
    o.Pin = std::move(pin);
    o.Net = std::move(net);
  }
  // Objects handled before a failing entry keep the data already given to them.
  return r.ok();
}

}  // namespace tf
