#pragma once
// The colour dialog of the colour panels, with the custom colours kept in a file between runs.
#include <cstdint>
#include <optional>

#include <QString>

class QWidget;

namespace tf::app {

// Opens the colour dialog at `current` (0x00BBGGRR); the custom colours come from `customFile` when
// it exists and are written back after a colour was chosen.
std::optional<uint32_t> PickColour(QWidget* parent, uint32_t current, const QString& customFile);

}  // namespace tf::app
