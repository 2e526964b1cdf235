/*
 * Turns a project or a macro into JSON text and builds one back from it. Writing fills an ordered
 * JSON tree through HeadJson, ObjectsJson and BoardJson, and Print lays it out with one line per
 * key and one line per object. Building parses the text, and a Builder walks the tree with typed
 * getters that skip missing keys, check types and ranges, and keep the first error with a dotted
 * path such as "boards[0].objects[3].Layer". Objects are created in a first pass and their links
 * are resolved in a second. The target project or macro is replaced only when everything was built
 * without error.
 */
#include "files/json_project.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "model/component.h"
#include "model/object_numbers.h"
#include "model/region.h"
#include "text/stroke_text.h"
#include "util/codepage.h"

namespace tf {

using Json = nlohmann::ordered_json;

namespace {

// The shortest decimal that reads back as the same float32 (NaN and infinities as strings).
Json FloatJson(float v) {
  // JSON numbers cannot be NaN or infinite. FloatValue accepts these three strings back.
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[32];
  // to_chars on a float gives the shortest digits that read back as the same float32. Going
  // through strtod keeps those short digits: 0.1f is written as 0.1, not as 0.10000000149011612.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Json PointJson(TFloatPoint p) { return Json::array({FloatJson(p.x), FloatJson(p.y)}); }

Json PointsJson(const std::vector<TFloatPoint>& points) {
  Json a = Json::array();
  for (const TFloatPoint& p : points) a.push_back(PointJson(p));
  return a;
}

Json HeadJson(const TObjekt& o) {
  Json j;
  // These keys are shared by objects and by the stroke tracks of text objects.
  j["Kind"] = o.Kind;
  j["Pos"] = PointJson(o.Pos);
  j["Size1"] = FloatJson(o.Size1);
  j["Size2"] = FloatJson(o.Size2);
  j["Width"] = o.Width;
  j["Selected"] = o.Selected;
  j["Layer"] = o.Layer;
  j["Shape"] = o.Shape;
  j["LegacyGroup"] = o.LegacyGroup;
  j["FloodMark"] = o.FloodMark;
  j["Spokes"] = o.Spokes;
  j["Reserved39"] = o.Reserved39;
  j["Filled"] = o.Filled;
  j["Clearance"] = o.Clearance;
  j["Autorouted"] = o.Autorouted;
  j["Option1"] = o.Option1;
  j["Option2"] = o.Option2;
  j["KeepOut"] = o.KeepOut;
  j["Param"] = o.Param;
  j["Via"] = o.Via;
  j["SolderMask"] = o.SolderMask;
  if (o.Slot) j["Slot"] = o.Slot;  // only slotted pads, so older dumps stay as they were
  j["ThermalTag"] = o.ThermalTag;
  return j;
}

// Component data appears only where there is some, so dumps of other layouts are unchanged.
Json ComponentsJson(const std::vector<const Component*>& parts) {
  Json a = Json::array();
  for (const Component* c : parts) {
    Json j;
    j["Reference"] = c->Reference;
    j["Value"] = c->Value;
    j["Footprint"] = c->Footprint;
    Json fields = Json::array();
    // Each field is a two-element array, in its stored order.
    for (const auto& [k, v] : c->Fields) fields.push_back(Json::array({k, v}));
    j["Fields"] = std::move(fields);
    a.push_back(std::move(j));
  }
  return a;
}

Json ObjectsJson(const ObjectList& list) {
  std::unordered_map<const Component*, int> partIndex;
  // The numbering follows ListComponents on the same list, as does the "components" array written
  // by BoardJson. A "Part" value is therefore an index into that array.
  for (const Component* c : ListComponents(list)) partIndex.emplace(c, int(partIndex.size()));
  std::unordered_map<const TObjekt*, int> index;
  for (size_t i = 0; i < list.size(); ++i) index.emplace(list[i].get(), int(i));
  // A pointer to an object outside this list gives -1.
  auto positionOf = [&](const TObjekt* o) {
    auto it = index.find(o);
    return it == index.end() ? -1 : it->second;
  };
  Json a = Json::array();
  for (const auto& op : list) {
    const TObjekt& o = *op;
    Json j = HeadJson(o);
    j["Text"] = o.Text;
    j["Name"] = o.Name;
    j["Groups"] = o.Groups;
    if (o.Part) j["Part"] = partIndex.at(o.Part.get());
    if (!o.Pin.empty()) j["Pin"] = o.Pin;
    if (!o.Net.empty()) j["Net"] = o.Net;
    if (o.HasPoints()) j["Points"] = PointsJson(o.Points);
    // A text object carries its stroke tracks, each with its own head and points.
    if (o.Kind == kText) {
      Json strokes = Json::array();
      for (const auto& s : o.Strokes) {
        Json sj = HeadJson(*s);
        sj["Points"] = PointsJson(s->Points);
        strokes.push_back(std::move(sj));
      }
      j["Strokes"] = std::move(strokes);
    }
    if (o.IsPadLike()) {
      Json c = Json::array();
      for (const TObjekt* p : o.ConnectionList)
        if (int at = positionOf(p); at >= 0) c.push_back(at);
      j["Connections"] = std::move(c);
    }
    if (o.Kind == kTrack && o.Autorouted) {
      // Both an empty link and a link outside the list are written as -1, which BuildFromJson
      // reads back as no pad.
      j["FromPad"] = o.FromPad ? positionOf(o.FromPad) : -1;
      j["ToPad"] = o.ToPad ? positionOf(o.ToPad) : -1;
    }
    a.push_back(std::move(j));
  }
  return a;
}

Json BoardJson(const Board& b) {
  const TPlatine& r = b.rec;
  Json j;
  j["name"] = b.Name();
  j["SizeX"] = r.SizeX;
  j["SizeY"] = r.SizeY;
  j["GroundPlaneLayers"] = r.GroundPlaneLayers;
  j["GridStep"] = r.GridStep;
  j["Zoom"] = r.Zoom;
  j["ScrollX"] = r.ScrollX;
  j["ScrollY"] = r.ScrollY;
  j["ActiveLayer"] = r.ActiveLayer;
  j["LayerVisible"] = r.LayerVisible;
  j["Template1On"] = r.Template1On;
  j["Template2On"] = r.Template2On;
  j["Template1File"] = r.Template1File;
  j["Template2File"] = r.Template2File;
  j["Template1Dpi"] = r.Template1Dpi;
  j["Template2Dpi"] = r.Template2Dpi;
  j["Template1OffsetX"] = r.Template1OffsetX;
  j["Template2OffsetX"] = r.Template2OffsetX;
  j["Template1OffsetY"] = r.Template1OffsetY;
  j["Template2OffsetY"] = r.Template2OffsetY;
  j["Template1Color"] = r.Template1Color;
  j["Template2Color"] = r.Template2Color;
  j["OriginX"] = r.OriginX;
  j["OriginY"] = r.OriginY;
  j["InnerLayers"] = r.InnerLayers;
  // The key appears only when the board has components.
  if (std::vector<const Component*> parts = ListComponents(r.Objects); !parts.empty())
    j["components"] = ComponentsJson(parts);
  j["objects"] = ObjectsJson(r.Objects);
  return j;
}

// The error handler replaces bytes that are not valid UTF-8 instead of throwing, so a dump never
// fails on odd text.
std::string Compact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Readable and diffable: one line per key, one line per object.
void Print(const Json& j, const std::string& indent, std::string& out) {
  // Values that are not objects go on a single line.
  if (!j.is_object()) {
    out += Compact(j);
    return;
  }
  out += "{\n";
  std::string inner = indent + "  ";
  size_t k = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++k) {
    out += inner + Compact(Json(it.key())) + ": ";
    const Json& v = it.value();
    // Only the "boards" and "objects" arrays are split into lines. Each board is printed again as
    // an object, each object goes on one compact line, and other arrays such as "components" stay
    // on one line.
    if (v.is_array() && (it.key() == "boards" || it.key() == "objects")) {
      out += "[";
      for (size_t i = 0; i < v.size(); ++i) {
        out += i ? ",\n" : "\n";
        out += inner + "  ";
        if (it.key() == "boards") Print(v[i], inner + "  ", out);
        else out += Compact(v[i]);
      }
      // An empty array is written as "[]" on the same line.
      out += v.empty() ? "]" : "\n" + inner + "]";
    } else {
      out += Compact(v);
    }
    // There is a comma after every key except the last.
    out += k + 1 < j.size() ? ",\n" : "\n";
  }
  out += indent + "}";
}

std::string Text(const Json& j) {
  std::string out;
  Print(j, "", out);
  return out + "\n";
}

// --- build ---

class Builder {
 public:
  // Holds the first error only: a message id plus the path of the failing value.
  Message error;

  static std::string Join(const std::string& where, const char* key) {
    // Join("", "shown") gives "shown", and Join("boards[0]", "SizeX") gives "boards[0].SizeX".
    return where.empty() ? std::string(key) : where + "." + key;
  }

  bool Fail(const char* id, const std::string& where) {
    // It always returns false, so callers can write return Fail(...).
    if (error.empty()) error = {id, {where}};
    return false;
  }

  template <class T>
  bool Int(const Json& obj, const char* key, T& out, const std::string& where) {
    auto it = obj.find(key);
    // A missing key is not an error, and the target keeps its value: the default of a new object
    // or board.
    if (it == obj.end()) return true;
    return IntValue(*it, out, Join(where, key));
  }

  template <class T>
  bool IntValue(const Json& v, T& out, const std::string& where) {
    // 3.0 is refused even though it is a whole number.
    if (!v.is_number_integer()) return Fail("JsonBadValue", where);
    // The parser marks integers that are not negative as unsigned, so most values take this
    // branch, which checks only the maximum. For a uint8_t, 256 fails here and -1 fails in the
    // signed branch.
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      if (u > uint64_t(std::numeric_limits<T>::max())) return Fail("JsonBadValue", where);
      out = T(u);
    } else {
      int64_t s = v.get<int64_t>();
      if (s < int64_t(std::numeric_limits<T>::min()) || s > int64_t(std::numeric_limits<T>::max()))
        return Fail("JsonBadValue", where);
      out = T(s);
    }
    return true;
  }

  bool FloatValue(const Json& v, double& out, const std::string& where) {
    // Integers are accepted as floats too.
    if (v.is_number()) {
      out = v.get<double>();
      return true;
    }
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      if (s == "nan") out = std::numeric_limits<double>::quiet_NaN();
      else if (s == "inf") out = std::numeric_limits<double>::infinity();
      else if (s == "-inf") out = -std::numeric_limits<double>::infinity();
      else return Fail("JsonBadValue", where);
      return true;
    }
    return Fail("JsonBadValue", where);
  }

  bool Float(const Json& obj, const char* key, float& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    double d = 0;
    if (!FloatValue(*it, d, Join(where, key))) return false;
    out = float(d);
    return true;
  }

  bool Double(const Json& obj, const char* key, double& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    return FloatValue(*it, out, Join(where, key));
  }

  // Coordinates beyond what the region engine holds could never be drawn, checked or exported.
  bool PointValue(const Json& v, TFloatPoint& p, const std::string& where) {
    if (!v.is_array() || v.size() != 2) return Fail("JsonBadValue", where);
    double x = 0, y = 0;
    if (!FloatValue(v[0], x, where) || !FloatValue(v[1], y, where)) return false;
    // A coordinate can be written as "nan" but fails here, so points are never NaN or infinite,
    // although sizes can be.
    if (!InRange(x) || !InRange(y)) return Fail("JsonOutOfRange", where);
    p = {float(x), float(y)};
    return true;
  }

  bool Points(const Json& obj, const char* key, std::vector<TFloatPoint>& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    std::string w = Join(where, key);
    if (!it->is_array()) return Fail("JsonBadValue", w);
    out.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!PointValue((*it)[i], out[i], w + "[" + std::to_string(i) + "]")) return false;
    return true;
  }

  bool Str(const Json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    std::string w = Join(where, key);
    if (!it->is_string()) return Fail("JsonBadValue", w);
    bool lossless = true;
    // The converted text is thrown away. Only whether characters were lost matters, and the UTF-8
    // text itself is what gets stored.
    Utf8ToCp1252(it->get_ref<const std::string&>(), &lossless);
    if (!lossless) return Fail("JsonNotCp1252", w);
    out = it->get<std::string>();
    return true;
  }

  bool LayerFlags(const Json& obj, const char* key, std::array<uint8_t, kLayerCount>& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    std::string w = Join(where, key);
    // The array must have exactly kLayerCount entries.
    if (!it->is_array() || it->size() != kLayerCount) return Fail("JsonBadValue", w);
    for (size_t i = 0; i < size_t(kLayerCount); ++i)
      if (!IntValue((*it)[i], out[i], w + "[" + std::to_string(i) + "]")) return false;
    return true;
  }

  bool Head(const Json& j, TObjekt& o, const std::string& w) {
    if (!j.is_object()) return Fail("JsonBadValue", w);
    bool ok = Int(j, "Kind", o.Kind, w);
    auto pos = j.find("Pos");
    if (ok && pos != j.end()) ok = PointValue(*pos, o.Pos, w + ".Pos");
    ok = ok && Float(j, "Size1", o.Size1, w) && Float(j, "Size2", o.Size2, w) && Int(j, "Width", o.Width, w) &&
         Int(j, "Selected", o.Selected, w) && Int(j, "Layer", o.Layer, w) && Int(j, "Shape", o.Shape, w) &&
         Int(j, "LegacyGroup", o.LegacyGroup, w) && Int(j, "FloodMark", o.FloodMark, w) &&
         Int(j, "Spokes", o.Spokes, w) && Int(j, "Reserved39", o.Reserved39, w) && Int(j, "Filled", o.Filled, w) &&
         Int(j, "Clearance", o.Clearance, w) && Int(j, "Autorouted", o.Autorouted, w) &&
         Int(j, "Option1", o.Option1, w) && Int(j, "Option2", o.Option2, w) && Int(j, "KeepOut", o.KeepOut, w) &&
         Int(j, "Param", o.Param, w) && Int(j, "Via", o.Via, w) && Int(j, "SolderMask", o.SolderMask, w) &&
         Int(j, "Slot", o.Slot, w) && Int(j, "ThermalTag", o.ThermalTag, w);
    // Kind and Layer are checked only after all keys are read, so a missing key is checked through
    // the default it leaves behind.
    if (!ok) return false;
    // Kind must be from 1 to kSmdPad and Layer from 1 to kLayerCount. Shape is checked only for
    // pads.
    if (o.Kind < 1 || o.Kind > kSmdPad) return Fail("JsonBadValue", w + ".Kind");
    if (o.Layer < 1 || o.Layer > kLayerCount) return Fail("JsonBadValue", w + ".Layer");
    if (o.Kind == kPad && (o.Shape < kShapeRound || o.Shape > kShapeRectV)) return Fail("JsonBadValue", w + ".Shape");
    return true;
  }

  bool Position(const Json& v, const ObjectList& list, TObjekt*& out, bool allowNone, const std::string& w) {
    int32_t at = 0;
    if (!IntValue(v, at, w)) return false;
    // A negative position means no pad only where allowNone is set (FromPad and ToPad). A
    // connection of -1 fails with JsonBadPosition.
    if (at < 0 && allowNone) {
      out = nullptr;
      return true;
    }
    // A link may only name a pad-like object.
    if (at < 0 || size_t(at) >= list.size() || !list[size_t(at)]->IsPadLike()) return Fail("JsonBadPosition", w);
    out = list[size_t(at)].get();
    return true;
  }

  // Component strings are UTF-8 in the file too, so any text will do.
  bool AnyStr(const Json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return Fail("JsonBadValue", Join(where, key));
    out = it->get<std::string>();
    return true;
  }

  bool Components(const Json& arr, std::vector<ComponentRef>& parts, const std::string& where) {
    if (!arr.is_array()) return Fail("JsonBadValue", where);
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string w = where + "[" + std::to_string(i) + "]";
      const Json& j = arr[i];
      if (!j.is_object()) return Fail("JsonBadValue", w);
      Component c;
      if (!AnyStr(j, "Reference", c.Reference, w) || !AnyStr(j, "Value", c.Value, w) ||
          !AnyStr(j, "Footprint", c.Footprint, w))
        return false;
      if (auto f = j.find("Fields"); f != j.end()) {
        if (!f->is_array()) return Fail("JsonBadValue", w + ".Fields");
        for (const Json& kv : *f) {
          // Each field must be an array of two strings.
          if (!kv.is_array() || kv.size() != 2 || !kv[0].is_string() || !kv[1].is_string())
            return Fail("JsonBadValue", w + ".Fields");
          c.Fields.emplace_back(kv[0].get<std::string>(), kv[1].get<std::string>());
        }
      }
      parts.push_back(std::make_shared<const Component>(std::move(c)));
    }
    return true;
  }

  bool ComponentData(const Json& j, TObjekt& o, const std::vector<ComponentRef>& parts, const std::string& w) {
    if (!AnyStr(j, "Pin", o.Pin, w) || !AnyStr(j, "Net", o.Net, w)) return false;
    auto it = j.find("Part");
    if (it == j.end()) return true;
    int32_t at = -1;
    if (!IntValue(*it, at, w + ".Part")) return false;
    // Part must index the board's "components" array. A macro passes no components, so any "Part"
    // in a macro fails here.
    if (at < 0 || size_t(at) >= parts.size()) return Fail("JsonBadPosition", w + ".Part");
    o.Part = parts[size_t(at)];
    return true;
  }

  bool Objects(const Json& arr, ObjectList& list, const std::string& where,
               const std::vector<ComponentRef>& parts = {}) {
    if (!arr.is_array()) return Fail("JsonBadValue", where);
    list.reserve(arr.size());
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string w = where + "[" + std::to_string(i) + "]";
      const Json& j = arr[i];
      // A new object with its defaults, which the keys that are given then overwrite.
      auto o = std::make_unique<TObjekt>();
      if (!Head(j, *o, w) || !Str(j, "Text", o->Text, w) || !Str(j, "Name", o->Name, w) ||
          !ComponentData(j, *o, parts, w))
        return false;
      if (auto g = j.find("Groups"); g != j.end()) {
        if (!g->is_array()) return Fail("JsonBadValue", w + ".Groups");
        o->Groups.resize(g->size());
        for (size_t k = 0; k < g->size(); ++k)
          if (!IntValue((*g)[k], o->Groups[k], w + ".Groups[" + std::to_string(k) + "]")) return false;
      }
      // Points are read only for kinds that have them; for other kinds the key is ignored.
      if (o->HasPoints() && !Points(j, "Points", o->Points, w)) return false;
      if (o->Kind == kText) {
        auto s = j.find("Strokes");
        if (s == j.end()) {
          BuildTextStrokes(*o);  // a script may give only the text
        } else {
          if (!s->is_array()) return Fail("JsonBadValue", w + ".Strokes");
          for (size_t k = 0; k < s->size(); ++k) {
            std::string sw = w + ".Strokes[" + std::to_string(k) + "]";
            auto stroke = std::make_unique<TObjekt>();
            if (!Head((*s)[k], *stroke, sw) || !Points((*s)[k], "Points", stroke->Points, sw)) return false;
            // Every stroke must be a track.
            if (stroke->Kind != kTrack) return Fail("JsonBadValue", sw + ".Kind");
            o->Strokes.push_back(std::move(stroke));
          }
        }
      }
      // DamagedNumber names a field whose value cannot be used, and that name goes into the error
      // path.
      if (const char* field = DamagedNumber(*o)) return Fail("JsonOutOfRange", w + "." + field);
      list.push_back(std::move(o));
    }
    // Links, once every object exists.
    for (size_t i = 0; i < arr.size(); ++i) {
      std::string w = where + "[" + std::to_string(i) + "]";
      const Json& j = arr[i];
      TObjekt& o = *list[i];
      // The positions in the array match the list one to one, because each object was appended in
      // order. The objects are held by unique_ptr, so the pointers stay valid while the list
      // grows.
      if (o.IsPadLike()) {
        if (auto c = j.find("Connections"); c != j.end()) {
          if (!c->is_array()) return Fail("JsonBadValue", w + ".Connections");
          for (size_t k = 0; k < c->size(); ++k) {
            TObjekt* partner = nullptr;
            if (!Position((*c)[k], list, partner, false, w + ".Connections[" + std::to_string(k) + "]")) return false;
            o.ConnectionList.push_back(partner);
          }
        }
      }
      if (o.Kind == kTrack && o.Autorouted) {
        if (auto f = j.find("FromPad"); f != j.end() && !Position(*f, list, o.FromPad, true, w + ".FromPad"))
          return false;
        if (auto t = j.find("ToPad"); t != j.end() && !Position(*t, list, o.ToPad, true, w + ".ToPad")) return false;
      }
    }
    ValidateObjects(list);
    // Outlines made from a position and a size must stay within range too, or the layout could
    // not be dumped and built again.
    for (size_t i = 0; i < list.size(); ++i)
      if (!WithinRange(*list[i])) return Fail("JsonOutOfRange", where + "[" + std::to_string(i) + "]");
    return true;
  }

  // isfinite rules out NaN and the infinities before the limit is compared.
  static bool InRange(double c) { return std::isfinite(c) && std::fabs(c) <= Region::kCoordLimit; }
  static bool WithinRange(const TObjekt& o) {
    auto points = [](const TObjekt& x) {
      return InRange(x.Pos.x) && InRange(x.Pos.y) &&
             std::all_of(x.Points.begin(), x.Points.end(), [](TFloatPoint p) { return InRange(p.x) && InRange(p.y); });
    };
    // Empty stroke pointers are skipped.
    return points(o) && std::all_of(o.Strokes.begin(), o.Strokes.end(), [&](const auto& s) { return !s || points(*s); });
  }

  bool BoardFrom(const Json& j, Board& b, size_t index, int language) {
    std::string w = "boards[" + std::to_string(index) + "]";
    if (!j.is_object()) return Fail("JsonBadValue", w);
    // The default name comes from the language and the board number counted from 1; it is used
    // when "name" is missing.
    std::string name = BoardNameFor(language, int(index) + 1);
    TPlatine& r = b.rec;
    bool ok = Str(j, "name", name, w) && Int(j, "SizeX", r.SizeX, w) && Int(j, "SizeY", r.SizeY, w) &&
              LayerFlags(j, "GroundPlaneLayers", r.GroundPlaneLayers, w) && Double(j, "GridStep", r.GridStep, w) &&
              Double(j, "Zoom", r.Zoom, w) && Int(j, "ScrollX", r.ScrollX, w) && Int(j, "ScrollY", r.ScrollY, w) &&
              Int(j, "ActiveLayer", r.ActiveLayer, w) && LayerFlags(j, "LayerVisible", r.LayerVisible, w) &&
              Int(j, "Template1On", r.Template1On, w) && Int(j, "Template2On", r.Template2On, w) &&
              Str(j, "Template1File", r.Template1File, w) && Str(j, "Template2File", r.Template2File, w) &&
              Int(j, "Template1Dpi", r.Template1Dpi, w) && Int(j, "Template2Dpi", r.Template2Dpi, w) &&
              Int(j, "Template1OffsetX", r.Template1OffsetX, w) && Int(j, "Template2OffsetX", r.Template2OffsetX, w) &&
              Int(j, "Template1OffsetY", r.Template1OffsetY, w) && Int(j, "Template2OffsetY", r.Template2OffsetY, w) &&
              Int(j, "Template1Color", r.Template1Color, w) && Int(j, "Template2Color", r.Template2Color, w) &&
              Int(j, "OriginX", r.OriginX, w) && Int(j, "OriginY", r.OriginY, w) &&
              Int(j, "InnerLayers", r.InnerLayers, w);
    if (!ok) return false;
    // A board must have a positive size within the coordinate limit.
    if (r.SizeX <= 0 || r.SizeX > Region::kCoordLimit) return Fail("JsonOutOfRange", w + ".SizeX");
    if (r.SizeY <= 0 || r.SizeY > Region::kCoordLimit) return Fail("JsonOutOfRange", w + ".SizeY");
    b.tabName = name + " ";
    std::vector<ComponentRef> parts;
    // The components are built before the objects, because the objects' "Part" values refer to
    // them.
    if (auto c = j.find("components"); c != j.end() && !Components(*c, parts, w + ".components")) return false;
    auto objects = j.find("objects");
    // A board without "objects" is valid and stays empty.
    if (objects == j.end()) return true;
    return Objects(*objects, r.Objects, w + ".objects", parts);
  }
};

}  // namespace

std::string ProjectToJson(const TProjekt& p, int format) {
  Json j;
  // The number given by the caller is written as the format.
  j["format"] = format;
  j["shown"] = p.shown;
  j["title"] = p.info.title;
  j["author"] = p.info.author;
  j["company"] = p.info.company;
  j["comment"] = p.info.comment;
  Json boards = Json::array();
  for (const Board& b : p.boards) boards.push_back(BoardJson(b));
  j["boards"] = std::move(boards);
  return Text(j);
}

std::string MacroToJson(const MacroContent& m) {
  Json j;
  j["format"] = m.version;
  j["line1"] = m.line1;
  j["line2"] = m.line2;
  j["objects"] = ObjectsJson(m.objects);
  return Text(j);
}

JsonBuildResult BuildFromJson(const std::string& text, TProjekt& project, MacroContent& macro) {
  JsonBuildResult res;
  Json doc;
  try {
    // The parser's message is passed on with JsonSyntax.
    doc = Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    res.error = {"JsonSyntax", {e.what()}};
    return res;
  }
  Builder b;
  if (!doc.is_object()) {
    res.error = {"JsonBadValue", {"(document)"}};
    return res;
  }
  // A document with "objects" but no "boards" is a macro. With both keys it is a project, and the
  // top-level "objects" are ignored.
  if (!doc.contains("boards") && doc.contains("objects")) {
    MacroContent m;
    if (b.Str(doc, "line1", m.line1, "") && b.Str(doc, "line2", m.line2, "") &&
        b.Objects(doc["objects"], m.objects, "objects")) {
      // The macro is replaced only on success. The error is copied either way and stays empty on
      // success.
      macro = std::move(m);
      res.ok = res.isMacro = true;
    }
    res.error = b.error;
    return res;
  }
  auto boards = doc.find("boards");
  if (boards == doc.end() || !boards->is_array() || boards->empty()) {
    res.error = {"JsonBadValue", {"boards"}};
    return res;
  }
  // Boards are built into fresh storage, so the project is left untouched until every board has
  // succeeded.
  std::vector<Board> built(boards->size());
  ProjectInfo info;
  int32_t shown = 0;
  bool ok = b.Str(doc, "title", info.title, "") && b.Str(doc, "author", info.author, "") &&
            b.Str(doc, "company", info.company, "") && b.Str(doc, "comment", info.comment, "") &&
            b.Int(doc, "shown", shown, "");
  // The loop stops at the first board that fails.
  for (size_t i = 0; ok && i < built.size(); ++i) ok = b.BoardFrom((*boards)[i], built[i], i, project.language);
  // "shown" must index a board that was built. When it is missing it stays 0 and shows the first
  // board.
  if (ok && (shown < 0 || size_t(shown) >= built.size())) ok = b.Fail("JsonBadValue", "shown");
  if (!ok) {
    res.error = b.error;
    return res;
  }
  project.boards = std::move(built);
  // The old shown index and working settings belong to the boards being replaced, so they are
  // reset before ShowBoard is called.
  project.shown = -1;
  project.working = BoardSettings{};
  project.info = std::move(info);
  ShowBoard(project, shown);
  // A project just built from JSON counts as unmodified.
  project.modified = false;
  res.ok = true;
  return res;
}

}  // namespace tf
