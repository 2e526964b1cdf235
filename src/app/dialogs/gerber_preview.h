#pragma once
// The preview of a Gerber file while it is being chosen: the file read as layer C1 into a list of
// its own, drawn scaled to fit on black with C1 in red; a white cross when there is nothing.
#include <QWidget>

#include "model/objekt.h"

namespace tf::app {

class TGerberVorschau : public QWidget {
  Q_OBJECT
 public:
  explicit TGerberVorschau(QWidget* parent = nullptr);
  // Empties the preview and reads `path` when it is a Gerber file.
  void ShowFile(const QString& path);
  const ObjectList& Objects() const { return objects_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  ObjectList objects_;
};

}  // namespace tf::app
