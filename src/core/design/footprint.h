#pragma once
// A footprint ready to be placed: its objects around the footprint's origin (board units, y up,
// as drawn on the top side), its pads carrying their pin numbers, and where the reference goes.
#include <optional>
#include <string>
#include <vector>

#include "model/objekt.h"
#include "util/messages.h"

namespace tf {

struct Footprint {
  std::string name;
  ObjectList objects;
  // Centre and height of the reference text; above the footprint when the file gives none.
  std::optional<TFloatPoint> referenceAt;
  int32_t referenceHeight = 100;
  int32_t referenceAngle = 0;  // clockwise degrees, as text objects keep it
  std::vector<Message> notes;  // what was approximated or left out

  Footprint() = default;
  Footprint(Footprint&&) = default;
  Footprint& operator=(Footprint&&) = default;
  Footprint Clone() const;
  // The pin numbers of its pads, each once, in pad order.
  std::vector<std::string> Pins() const;
};

struct FootprintResult {
  bool ok = false;
  Footprint footprint;
  Message error;
};

// KiCad footprint files (.kicad_mod) of KiCad 5 to 8.
FootprintResult ReadKicadFootprint(const std::string& path);
FootprintResult ParseKicadFootprint(const std::string& text, const std::string& path);

// Our own macro files: the macro's objects around its anchor; pads are numbered by their name,
// else by their order among the pads (1, 2, ...).
FootprintResult ReadMacroFootprint(const std::string& path);
void NumberMacroPads(ObjectList& objects);

}  // namespace tf
