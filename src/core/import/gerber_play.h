#pragma once
// Runs the drawing commands of a prepared Gerber file and creates the layout objects.
#include <cstdint>
#include <string>
#include <vector>

#include "import/gerber_apertures.h"
#include "import/gerber_format.h"
#include "import/import_types.h"
#include "model/objekt.h"

namespace tf {

struct GerberPlayInput {
  const std::vector<GerberLine>& lines;
  const GerberFormat& format;
  const ApertureTable& apertures;
  uint8_t layer = 1;
  const std::string& fileName;
};

// Appends the objects to `target`. Stops at the first error (status.error names file and line);
// the objects created up to there stay.
bool PlayGerber(const GerberPlayInput& in, ObjectList& target, ImportBudget& budget, ImportStatus& status);

}  // namespace tf
