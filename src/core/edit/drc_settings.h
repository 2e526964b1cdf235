#pragma once
// The check panel's switches and limits in the settings file (section "DRC").
#include "connect/drc.h"
#include "files/settings.h"

namespace tf {

DrcLimits DrcLimitsFromSettings(const DrcSettings& s);
DrcSettings DrcSettingsFromLimits(const DrcLimits& l);
DrcLimits LoadDrcLimits(const IniFile& ini);
bool SaveDrcLimits(IniFile& ini, const DrcLimits& limits);

}  // namespace tf
