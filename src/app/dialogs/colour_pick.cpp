/*
 * Wraps Qt's colour dialog so its custom colour slots are filled from a small file before it
 * opens. They are written back only when a colour is accepted, and an empty path skips both steps.
 */
#include "app/dialogs/colour_pick.h"

#include <QColorDialog>
#include <QFile>

#include "util/output_file.h"
#include "view/color_scheme.h"

namespace tf::app {

namespace {

// Sixteen colours as 32-bit little-endian 0x00BBGGRR values.
void LoadCustomColours(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = f.read(16 * 4);
  // Reads only whole 4-byte groups, so a 10-byte file sets slots 0 and 1. The fourth byte of each
  // group is ignored.
  for (int i = 0; i * 4 + 4 <= bytes.size(); ++i) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData() + i * 4);
    QColorDialog::setCustomColor(i, ToQColor(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16));
  }
}

void SaveCustomColours(const QString& file) {
  std::string bytes;
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    const QColor c = QColorDialog::customColor(i);
    for (int v : {c.red(), c.green(), c.blue(), 0}) bytes.push_back(char(v));
  }
  WriteFileAtomically(file.toStdString(), bytes);  // the colours are a convenience; a failure costs nothing else
}

}  // namespace

std::optional<uint32_t> PickColour(QWidget* parent, uint32_t current, const QString& customFile) {
  if (!customFile.isEmpty()) LoadCustomColours(customFile);
  QColorDialog dialog(ToQColor(current), parent);
  dialog.setObjectName("ColorDialog");
  // Keeps Qt's own dialog, which shows the custom slots set above.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (!customFile.isEmpty()) SaveCustomColours(customFile);
  // Falls back to the current colour when the selected one is not valid.
  const QColor c = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
  return Bgr(c.red(), c.green(), c.blue());
}

}  // namespace tf::app
