// What the pages share; each page lives in its own file.
#include "app/panels/property_pages.h"

#include <cmath>

#include "view/number_format.h"

namespace tf::app {

QString SpokeWidthText(double mm, bool mil) {
  if (mil) return QString::fromStdString(FormatGeneral(std::round(mm * 39.37 * 10) / 10, 15, 0)) + " mil";
  return QString::fromStdString(FormatGeneral(mm, 3, 0)) + " mm";
}

}  // namespace tf::app
