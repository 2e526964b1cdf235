#pragma once
// Small pieces every dialog uses: a text of the catalogue in the dialog's language, and a widget
// given its objectName (the name tests find it by) where it is made.
#include <QString>

#include "util/messages.h"

namespace tf::app {

inline QString Text(const char* id, int language) { return QString::fromStdString(Tr(id, language)); }

template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

}  // namespace tf::app
