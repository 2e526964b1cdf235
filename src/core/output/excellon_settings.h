#pragma once
// The drill dialog's three dialect switches as the settings section "Excellon" keeps them.
// Header-only: whoever reads the settings file (the GUI) already links the files module.
#include "files/settings.h"
#include "output/excellon.h"

namespace tf {

inline void ApplyExcellonSettings(const ExcellonSettings& s, DrillExportOptions& o) {
  o.m71 = s.M71;
  o.noG90 = s.G90;
  o.noComments = s.Kommentare;
}

inline ExcellonSettings ExcellonSettingsOf(const DrillExportOptions& o) {
  ExcellonSettings s;
  s.M71 = o.m71;
  s.G90 = o.noG90;
  s.Kommentare = o.noComments;
  return s;
}

}  // namespace tf
