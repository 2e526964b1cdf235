/*
 * Copies the design-rule check switches and limits between DrcSettings, the settings file's
 * record, and DrcLimits. Both directions go field by field through one shared list, and loading
 * and saving go through an IniFile.
 */
#include "edit/drc_settings.h"

namespace tf {

// Both structs carry the settings keys as field names; one list keeps them paired.
template <class A, class B, class F>
static void ForEachField(A& a, B& b, F&& f) {
  // A field missing from this list keeps its default-constructed value in both conversions, so it
  // would be neither loaded nor saved.
  f(a.Kupfer, b.Kupfer);
  f(a.Bohrungen, b.Bohrungen);
  f(a.BohrMin, b.BohrMin);
  f(a.BohrMax, b.BohrMax);
  f(a.TrackMin, b.TrackMin);
  f(a.RingMin, b.RingMin);
  f(a.BestMin, b.BestMin);
  f(a.SilkOnPad, b.SilkOnPad);
  f(a.HoleOnSMD, b.HoleOnSMD);
  f(a.PadOhneLS, b.PadOhneLS);
  f(a.LSFremd, b.LSFremd);
  f(a.WKupfer, b.WKupfer);
  f(a.WBohrungen, b.WBohrungen);
  f(a.WBohrMin, b.WBohrMin);
  f(a.WBohrMax, b.WBohrMax);
  f(a.WTrackMin, b.WTrackMin);
  f(a.WRingMin, b.WRingMin);
  f(a.WBestMin, b.WBestMin);
}

DrcLimits DrcLimitsFromSettings(const DrcSettings& s) {
  DrcLimits l;
  ForEachField(l, s, [](auto& to, const auto& from) { to = from; });
  return l;
}

DrcSettings DrcSettingsFromLimits(const DrcLimits& l) {
  DrcSettings s;
  ForEachField(s, l, [](auto& to, const auto& from) { to = from; });
  return s;
}

DrcLimits LoadDrcLimits(const IniFile& ini) {
  DrcSettings s;
  // The settings are read into the file record first and only then converted to limits.
  s.Load(ini);
  return DrcLimitsFromSettings(s);
}

bool SaveDrcLimits(IniFile& ini, const DrcLimits& limits) { return DrcSettingsFromLimits(limits).Save(ini); }

}  // namespace tf
