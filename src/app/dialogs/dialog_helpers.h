#pragma once
// Small builders the editing dialogs share: a captioned length field and OK/Cancel buttons.
#include <QString>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QWidget;

namespace tf::app {

class TVurSpinEdit;

TVurSpinEdit* AddLengthRow(QFormLayout* form, QWidget* parent, const char* name, const char* captionId, double min,
                           double max, double value);
void AddOkCancel(QDialog* dialog, QBoxLayout* layout);

}  // namespace tf::app
