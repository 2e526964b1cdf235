/*
 * Builds three small shell dialogs on Qt widgets: the about window, which doubles as a splash
 * screen, the autosave settings and the project information form. The about picture is loaded from
 * a bitmap in the program folder or painted on the spot by TitlePicture. The two settings dialogs
 * are filled with SetState or SetInfo and read back through Enabled, IntervalMs or Info. They keep
 * no copy of the values, so the widgets are their only state.
 */
#include "app/dialogs.h"
#include "app/dialogs/dialog_helpers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/icons.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// Returns the bitmap as loaded when it reads. A missing or unreadable file gives a null pixmap,
// and then a 420 by 220 picture is painted instead.
QPixmap TitlePicture(const QString& programFolder) {
  QPixmap title(programFolder + "/TITEL.BMP");
  if (!title.isNull()) return title;
  QPixmap pm(420, 220);
  pm.fill(QColor(24, 70, 40));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // A stylised board: tracks between pads, the program name over it.
  p.setPen(QPen(QColor(220, 170, 70), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF{{30, 190}, {140, 190}, {190, 140}, {390, 140}});
  p.drawPolyline(QPolygonF{{30, 160}, {110, 160}, {150, 120}, {150, 60}});
  // Each pad is a gold disc of radius 11 with a radius 4 centre in the board colour, so it shows
  // as a ring at a track end.
  for (QPointF c : {QPointF(30, 190), QPointF(390, 140), QPointF(30, 160), QPointF(150, 60)}) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 170, 70));
    p.drawEllipse(c, 11, 11);
    p.setBrush(QColor(24, 70, 40));
    p.drawEllipse(c, 4, 4);
  }
  p.drawPixmap(QRect(330, 24, 64, 64), MakeIcon("app").pixmap(64, 64));
  // The name takes the room between the pad and the logo, in the largest size that fits whole.
  const QRect nameRect(172, 30, 322 - 172, 50);
  QFont f = p.font();
  f.setBold(true);
  // Tries 38 down to 12 pixels and stops at the first size whose text width is at most 150. If
  // none fits, the loop ends with 12 set.
  for (int px = 38; px >= 12; --px) {
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance("Traceforge") <= nameRect.width()) break;
  }
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, "Traceforge");
  f.setPixelSize(14);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(182, 78, 230, 24), Qt::AlignLeft | Qt::AlignVCenter, T("App.AboutVersion"));
  return pm;
}

}  // namespace

AboutWindow::AboutWindow(const QString& programFolder, bool splash, QWidget* parent) : QDialog(parent) {
  setObjectName(splash ? "Splash" : "AboutBox");
  setWindowTitle("Traceforge");
  auto* layout = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(TitlePicture(programFolder));
  layout->addWidget(picture);
  auto* text = new QLabel(T("App.AboutText") + "\n" + T("App.AboutVersion"), this);
  text->setAlignment(Qt::AlignCenter);
  layout->addWidget(text);
  // The splash gets no buttons. The about box gets one OK button that accepts.
  if (splash) {
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
  } else {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(T("App.OkButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
  }
}

TAutoSaveDlg::TAutoSaveDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TAutoSaveDlg");
  setWindowTitle(T("App.AutoSaveCaption"));
  auto* layout = new QVBoxLayout(this);
  // A check box's text toggles it when clicked, as asked.
  check_ = new QCheckBox(T("App.AutoSaveCheck"), this);
  check_->setObjectName("CB_AutoSave");
  layout->addWidget(check_);
  auto* row = new QFormLayout();
  minutes_ = new QSpinBox(this);
  minutes_->setObjectName("SE_Zyklus");
  minutes_->setRange(1, 60);
  minutes_->setSuffix(T("App.AutoSaveSuffix"));
  row->addRow(T("App.AutoSaveInterval"), minutes_);
  layout->addLayout(row);
  connect(check_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);
  AddOkCancel(this, layout);
}

void TAutoSaveDlg::SetState(bool enabled, int intervalMs) {
  check_->setChecked(enabled);
  // Milliseconds become whole minutes by integer division, then are held to the spin range: 90000
  // gives 1, 0 is raised to 1, and 5400000 gives 90, which is cut to 60.
  minutes_->setValue(std::clamp(intervalMs / 60000, 1, 60));
  // Set directly because setChecked emits toggled only when the state changes. An unchanged check
  // box would otherwise leave the field as it was.
  minutes_->setEnabled(enabled);
}

bool TAutoSaveDlg::Enabled() const { return check_->isChecked(); }
int TAutoSaveDlg::IntervalMs() const { return minutes_->value() * 60000; }

TProjektInfoDlg::TProjektInfoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TProjektInfoDlg");
  setWindowTitle(T("App.InfoCaption"));
  auto* form = new QFormLayout(this);
  title_ = new QLineEdit(this);
  title_->setObjectName("E_Titel");
  author_ = new QLineEdit(this);
  author_->setObjectName("E_Autor");
  company_ = new QLineEdit(this);
  company_->setObjectName("E_Firma");
  for (QLineEdit* e : {title_, author_, company_}) e->setMaxLength(int(ProjectInfo::kFieldLimit));
  comment_ = new QPlainTextEdit(this);
  comment_->setObjectName("Memo1");
  comment_->setMinimumSize(360, 140);
  // The memo holds at most 1900 characters; longer input is cut as it is typed.
  connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
    const QString t = comment_->toPlainText();
    if (t.size() > int(ProjectInfo::kCommentLimit)) {
      // setPlainText fires textChanged again, but the cut text is within the limit, so the nested
      // call changes nothing. The caret is then moved to the end.
      comment_->setPlainText(t.left(int(ProjectInfo::kCommentLimit)));
      comment_->moveCursor(QTextCursor::End);
    }
  });
  form->addRow(T("App.InfoTitle"), title_);
  form->addRow(T("App.InfoAuthor"), author_);
  form->addRow(T("App.InfoCompany"), company_);
  form->addRow(T("App.InfoComment"), comment_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(T("App.Ok"));
  buttons->button(QDialogButtonBox::Cancel)->setText(T("App.Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

void TProjektInfoDlg::SetInfo(const ProjectInfo& info) {
  title_->setText(QString::fromStdString(info.title));
  author_->setText(QString::fromStdString(info.author));
  company_->setText(QString::fromStdString(info.company));
  QString c = QString::fromStdString(info.comment);
  // Line feeds only in the editor. Info turns them back, so a stored "a\r\nb" shows as two lines
  // and returns unchanged.
  c.replace("\r\n", "\n");
  comment_->setPlainText(c);
}

ProjectInfo TProjektInfoDlg::Info() const {
  ProjectInfo info;
  info.title = title_->text().toStdString();
  info.author = author_->text().toStdString();
  info.company = company_->text().toStdString();
  QString c = comment_->toPlainText();
  c.replace("\n", "\r\n");  // stored with CR LF line breaks
  info.comment = c.toStdString();
  return info;
}

}  // namespace tf::app
