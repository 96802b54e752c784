// "Load or remove this file": the small modal window that opens when an
// entry of the words-to-ignore file list is chosen. It shows the path and
// offers to load the file, to remove it from the list, or to do neither.
#pragma once

#include <QDialog>

#include "base/text.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace quenlark::app {

class LoadRemoveWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Choice { kLoad, kRemove, kCancel };

  explicit LoadRemoveWindow(QWidget* parent = nullptr);

  // Shows the window modally for `path` with its top-left corner at
  // (MeLeft, MeTop), in twips of the screen, and returns the option set
  // when it was closed. Closing it in any other way is a Cancel.
  Choice Ask(const Text& path);

  // Where the window opens, set by the caller before it is shown.
  int MeTop = 0;
  int MeLeft = 0;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* lblFile_;
  QRadioButton* optLoadThisFile_;
  QRadioButton* optRemoveThisFile_;
  QRadioButton* optCancel_;
  QPushButton* cmdClose_;
};

}  // namespace quenlark::app
