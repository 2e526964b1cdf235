/*
 * Builds the image export dialog for one ImageFormat and board size. The slider value, the
 * black-and-white choice and the format make up the options. Refresh passes them with the board
 * size to DescribeExport and shows the four figures it returns. accept asks the same function for
 * the size in kilobytes before closing. Help is raised only as a signal carrying a topic number
 * chosen by format.
 */
#include "app/dialogs/export_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "app/dialogs/dialog_parts.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// Bitmap and any value not listed get the generic caption.
const char* CaptionId(ImageFormat f) {
  switch (f) {
    case ImageFormat::Gif: return "ExportDlg.CaptionGif";
    case ImageFormat::Jpeg: return "ExportDlg.CaptionJpg";
    case ImageFormat::Png: return "ExportDlg.CaptionPng";
    case ImageFormat::Svg: return "ExportDlg.CaptionSvg";
    case ImageFormat::Bmp: break;
  }
  return "ExportDlg.Caption";
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TExportDlg::TExportDlg(ImageFormat format, int32_t boardWidth, int32_t boardHeight, int language, QWidget* parent)
    : QDialog(parent), format_(format), boardWidth_(boardWidth), boardHeight_(boardHeight), language_(language) {
  setObjectName("TExportDlg");
  setWindowTitle(Text(CaptionId(format), language));
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);
  auto* v = new QVBoxLayout(this);

  auto* resolution = Named(new QGroupBox(Text("ExportDlg.Resolution", language), this), "GroupBox1");
  auto* g = new QGridLayout(resolution);
  trackBar_ = Named(new QSlider(Qt::Horizontal, resolution), "TrackBar");
  trackBar_->setRange(kMinExportDpi, kMaxExportDpi);
  trackBar_->setTickInterval(20);
  trackBar_->setTickPosition(QSlider::TicksBelow);
  trackBar_->setSingleStep(20);
  trackBar_->setPageStep(20);
  trackBar_->setMinimumWidth(300);
  g->addWidget(new QLabel(Text("ExportDlg.Low", language), resolution), 0, 0);
  g->addWidget(trackBar_, 0, 1);
  g->addWidget(new QLabel(Text("ExportDlg.High", language), resolution), 0, 2);
  auto* figures = new QGridLayout();
  int row = 0;
  // Each call adds a caption and an empty value label in the next row of the figures grid and
  // returns the value label. The four figures therefore fill rows 0 to 3 in call order.
  auto figure = [&](const char* captionId, const char* name) {
    auto* value = Named(new QLabel(resolution), name);
    figures->addWidget(new QLabel(Text(captionId, language), resolution), row, 0);
    figures->addWidget(value, row++, 1);
    return value;
  };
  size_ = figure("ExportDlg.Size", "L_Original");
  dpi_ = figure("ExportDlg.Dpi", "L_dpi");
  pixels_ = figure("ExportDlg.Pixels", "L_Pixel");
  memory_ = figure("ExportDlg.Memory", "L_Speicher");
  figures->setColumnStretch(1, 1);
  g->addLayout(figures, 1, 0, 1, 3);
  v->addWidget(resolution);

  auto* formatBox = Named(new QGroupBox(Text("ExportDlg.Format", language), this), "GroupBox2");
  auto* f = new QVBoxLayout(formatBox);
  blackWhite_ = Named(new QRadioButton(Text("ExportDlg.BlackWhite", language), formatBox), "RB_SW");
  colour_ = Named(new QRadioButton(Text("ExportDlg.Colored", language), formatBox), "RB_Farbe");
  f->addWidget(blackWhite_);
  f->addWidget(colour_);
  v->addWidget(formatBox);
  // GIF and JPEG pictures are always in colour.
  const bool bw = FormatTakesBlackWhite(format);
  (bw ? blackWhite_ : colour_)->setChecked(true);
  // For a format that takes no black and white, colour is checked and black and white cannot be
  // chosen.
  blackWhite_->setEnabled(bw);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
  buttons->button(QDialogButtonBox::Cancel)->setText(Text("App.Cancel", language));
  connect(buttons, &QDialogButtonBox::accepted, this, &TExportDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TExportDlg::reject);
  v->addWidget(buttons);

  // Connected before the slider is set to 300, so that change updates the figures. The direct
  // Refresh covers a slider already at 300, where no valueChanged is sent. colour_ needs no
  // connection, since toggling it toggles blackWhite_ too.
  connect(trackBar_, &QSlider::valueChanged, this, [this] { Refresh(); });
  connect(blackWhite_, &QRadioButton::toggled, this, [this] { Refresh(); });
  trackBar_->setValue(300);
  Refresh();
}

void TExportDlg::SetDpi(int dpi) {
  trackBar_->setValue(dpi);
  // Called directly because setValue sends no valueChanged when the clamped value is already the
  // slider's.
  Refresh();
}

ImageExportOptions TExportDlg::Options() const {
  ImageExportOptions o;
  o.format = format_;
  o.dpi = trackBar_->value();
  // Black and white is reported only for a format that takes it.
  o.blackWhite = blackWhite_->isChecked() && FormatTakesBlackWhite(format_);
  return o;
}

int TExportDlg::HelpTopic() const {
  switch (format_) {
    case ImageFormat::Gif: return 32100;
    case ImageFormat::Jpeg: return 32150;
    // Bitmap, PNG and SVG share one topic.
    default: return 32000;
  }
}

void TExportDlg::Refresh() {
  const ExportFigures f = DescribeExport(boardWidth_, boardHeight_, Options());
  size_->setText(Q(f.size));
  dpi_->setText(Q(f.dpi));
  pixels_->setText(Q(f.pixels));
  memory_->setText(Q(f.memory));
}

void TExportDlg::accept() {
  const ExportFigures f = DescribeExport(boardWidth_, boardHeight_, Options());
  // Anything but OK in the warning, including closing it, returns without accepting. The catalogue
  // text's carriage returns become line feeds for the message box.
  if (f.kilobytes > kLargeBitmapKb &&
      ShowMessage(this, QMessageBox::Warning, "Traceforge", Text("Image.LargeBitmap", language_).replace('\r', '\n'),
                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  QDialog::accept();
}

bool TExportDlg::event(QEvent* e) {
  // The title bar's help button asks for the manual instead of the pointer help mode.
  if (e->type() == QEvent::EnterWhatsThisMode) {
    // Pointer help is left at once, and the event counts as handled.
    QWhatsThis::leaveWhatsThisMode();
    emit helpRequested(HelpTopic());
    return true;
  }
  return QDialog::event(e);
}

}  // namespace tf::app
