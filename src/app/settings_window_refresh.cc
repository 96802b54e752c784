// The settings window's part of the main window's one-second refresh.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/qt_text.h"
#include "app/settings_window.h"
#include "count/count_session.h"

namespace quenlark::app {
namespace {

// A path longer than the list shows is given as its tooltip.
constexpr int kLongWordsFilePath = 68;

}  // namespace

void SettingsWindow::RefreshControls() {
  const int entries = cboWordsFile->count();
  cmdClearWordsFile->setEnabled(entries >= 1);
  cboWordsFile->setEnabled(entries >= 1);
  cmdClearWordsToIgnoreOrCount->setEnabled(!txbWordsToIgnoreOrCount->text().isEmpty());
  cmdSelectWordsFile->setText(tr("Words-to-ignore files (%1)").arg(entries));
  const QString selected = ToQString(host_.session().wordsToIgnore.wordsFileList().SelectedPath());
  cboWordsFile->setToolTip(selected.size() > kLongWordsFilePath ? selected : QString());
}

}  // namespace quenlark::app
