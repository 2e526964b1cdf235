// The summary of a mixed selection: a count per kind and the total.
#include <QFontMetrics>
#include <QGridLayout>
#include <QPlainTextEdit>

#include "app/panels/property_pages.h"
#include "app/ui_text.h"
#include "edit/properties.h"

namespace tf::app {

SummaryPage::SummaryPage(QWidget* parent) : PropertyPage(parent) {
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo_Auswahl");
  memo_->setReadOnly(true);
  // A tab stop at 20 dialog units (a quarter of the average character width each).
  memo_->setTabStopDistance(20 * QFontMetrics(memo_->font()).averageCharWidth() / 4.0 * 2);
  Grid()->addWidget(memo_, 0, 0, 1, 2);
}

void SummaryPage::Fill(const TObjekt*, const TProjekt& p, const PanelOptions&) {
  QString text = QString::fromStdString(SelectionSummary(p.boards[size_t(p.shown)].rec.Objects, LanguageIndex()));
  memo_->setPlainText(text.replace("\r\n", "\n"));
}

}  // namespace tf::app
