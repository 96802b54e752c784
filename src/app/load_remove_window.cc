/*
 * Asks what to do with one file of a list and returns the answer as a Choice. The caller sets
 * MeTop and MeLeft and then calls Ask, which fills in the path, runs the dialog until it closes
 * and turns the checked option into the result. showEvent sets the position and focus each time
 * the window appears, so one object can serve several calls.
 */
#include "app/load_remove_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "app/qt_text.h"
#include "app/twips.h"

namespace quenlark::app {
namespace {

constexpr int kWidth = 5400;
constexpr int kHeight = 2160;

}  // namespace

LoadRemoveWindow::LoadRemoveWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblFile_(new QLabel(QStringLiteral("C:\\abc\\..."), this)),
      optLoadThisFile_(new QRadioButton(tr("Load this file"), this)),
      optRemoveThisFile_(new QRadioButton(tr("Remove this file from the list"), this)),
      optCancel_(new QRadioButton(tr("Cancel"), this)),
      cmdClose_(new QPushButton(tr("Close"), this)) {
  setObjectName(QStringLiteral("frmLoadRemove"));
  setWindowTitle(tr("Load or remove this file"));
  setModal(true);
  lblFile_->setObjectName(QStringLiteral("lblFile"));
  lblFile_->setAccessibleName(tr("File"));
  optLoadThisFile_->setObjectName(QStringLiteral("optLoadThisFile"));
  optRemoveThisFile_->setObjectName(QStringLiteral("optRemoveThisFile"));
  optCancel_->setObjectName(QStringLiteral("optCancel"));
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  cmdClose_->setDefault(true);

  auto place = [this](QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left, this), TwipsToPixels(top, this), TwipsToPixels(width, this),
                        TwipsToPixels(height, this));
  };
  // Positions are in twips from the top-left corner. "Close" starts at 5400 - 1320 = 4080 and is
  // 1200 wide, which leaves the same 120 on the right as the file label has on the left.
  place(lblFile_, 120, 120, kWidth - 240, 300);
  place(optLoadThisFile_, 240, 540, 3600, 285);
  place(optRemoveThisFile_, 240, 870, 3600, 285);
  place(optCancel_, 240, 1200, 3600, 285);
  place(cmdClose_, kWidth - 1320, kHeight - 540, 1200, 375);
  setFixedSize(TwipsToPixels(kWidth, this), TwipsToPixels(kHeight, this));

  // Choosing any option sends the focus to "Close", so that Enter closes.
  for (QRadioButton* option : {optLoadThisFile_, optRemoveThisFile_, optCancel_})
    connect(option, &QRadioButton::clicked, this, [this] { cmdClose_->setFocus(); });
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
}

LoadRemoveWindow::Choice LoadRemoveWindow::Ask(const Text& path) {
  // The main window's icon, which the settings window carries.
  if (parentWidget()) setWindowIcon(parentWidget()->window()->windowIcon());
  lblFile_->setText(ToQString(path));
  // The label has a fixed width, so the tool tip gives the whole path when it is too long to fit.
  lblFile_->setToolTip(ToQString(path));
  // Clears the choice of an earlier call; the radio buttons exclude each other, so checking this
  // one unchecks the rest.
  optCancel_->setChecked(true);
  // Escape or the close box leave the choice at Cancel; only "Close" reads
  // the option the user set.
  if (exec() != QDialog::Accepted) return Choice::kCancel;
  if (optLoadThisFile_->isChecked()) return Choice::kLoad;
  if (optRemoveThisFile_->isChecked()) return Choice::kRemove;
  return Choice::kCancel;
}

void LoadRemoveWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The position is converted at each showing, so values the caller set after construction take
  // effect.
  move(TwipsToPixels(MeLeft, this), TwipsToPixels(MeTop, this));
  optCancel_->setChecked(true);
  cmdClose_->setFocus();
}

}  // namespace quenlark::app
