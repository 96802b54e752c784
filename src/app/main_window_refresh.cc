// The rules that enable, caption and explain the main window's controls:
// the commands as a group while a count runs, the one-second refresh, and
// copying the output box.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "sources/file_patterns.h"

namespace quenlark::app {
namespace {

// The copy button needs a report, not a stray word.
constexpr int kCopyableOutputLength = 21;

}  // namespace

// The window's switch between idle and busy: RunWordsWork and ListFilesClicked pass false before
// RunCore and true after it. On the way back SetSourceControlsEnabled works out the usable rows
// from the chosen source, so with a folder source the input file row stays disabled. A call with
// false turns the count button off too; RunWordsWork enables it again after this call, so that the
// reading can be stopped.
void MainWindow::EnableDisableButtons(bool on) {
  if (on) SetSourceControlsEnabled();
  else DisableSourceControls();
  cmdCopyOutput->setText(ToQString(Catalogue(9)));
  QFont font = cmdCopyOutput->font();
  font.setBold(false);
  cmdCopyOutput->setFont(font);
  cmdCopyOutput->setVisible(true);
  cmdSaveState->setVisible(true);
  for (QWidget* widget :
       {static_cast<QWidget*>(cmdCopyOutput), static_cast<QWidget*>(cmdClipboardViewer),
        static_cast<QWidget*>(cmdHelp), static_cast<QWidget*>(cmdSetParameters),
        static_cast<QWidget*>(cmdClearOutput), static_cast<QWidget*>(txbFileFilepathSpecifications[0]),
        static_cast<QWidget*>(txbFileFilepathSpecifications[1]), static_cast<QWidget*>(cmdListFiles),
        static_cast<QWidget*>(cmdCountPhrases), static_cast<QWidget*>(cmdSaveState),
        static_cast<QWidget*>(cmdMemoryLimit)})
    widget->setEnabled(on);
  // These work on listed results, so an idle window is not enough: after ListFilesClicked, which
  // clears resultsListed_, they stay disabled while the rest comes back.
  for (QPushButton* button : {cmdConcordance, cmdCharts, cmdExplain, cmdCompareReference})
    button->setEnabled(on && resultsListed_);
  // No setting can change while a count runs.
  settingsWindow_->EnableDisableControls(on);
}

void MainWindow::RefreshControls() {
  if (!blnStartUpCompleted_) return;
  const bool longPhrases = longestPhraseShown_ >= 8;
  txbOutput->setToolTip(WindowWidthTwips() <= intStartUpWidth_ && longPhrases
                            ? tr("You may need to increase the width.")
                            : QString());
  // The count button leaves the stop caption once lngNumWordsShown_ reaches 801, and takes it
  // again when a stop is requested. The test of the present caption keeps an idle window's caption
  // from being replaced.
  const QString stopCaption = ToQString(Catalogue(25));
  if (frontEnd_.StopRequested()) {
    cmdCountPhrases->setText(stopCaption);
  } else if (cmdCountPhrases->text() == stopCaption && lngNumWordsShown_.load() >= 801) {
    cmdCountPhrases->setText(ToQString(Catalogue(90)));
  }
  // The rest is for an idle window. During a count it would enable the clear and copy buttons
  // again, which EnableDisableButtons(false) has turned off.
  if (Counting()) return;

  for (int k = 0; k < 2; ++k) cmdClearFile[k]->setEnabled(!txbFile[k]->text().isEmpty());
  settingsWindow_->RefreshControls();
  cmdClearFolder->setEnabled(!txbFolder->text().isEmpty());
  // Both buttons go by the engine's text, not the box: at length 0 neither is usable, from 1 to 20
  // only the clear button, from 21 on both.
  const int32_t outputLength = session_->engine.output.length();
  cmdClearOutput->setEnabled(outputLength > 0);
  cmdCopyOutput->setEnabled(outputLength >= kCopyableOutputLength);

  // An empty box gets a hint as its tooltip, a long path is repeated in full: an input path of 52
  // characters is shown, one of 51 gets no tooltip. The output box changes over at 42, the folder
  // box at 52 like the input box.
  const QString input = txbFile[0]->text();
  txbFile[0]->setToolTip(input.isEmpty() ? tr("To specify an input file click on the button labelled 'Single file'.")
                         : input.size() >= 52 ? input
                                              : QString());
  const QString output = txbFile[1]->text();
  txbFile[1]->setToolTip(output.isEmpty()
                             ? tr("To specify an output file click on the button labelled 'Output file'.")
                         : output.size() >= 42 ? output
                                               : QString());
  const QString folder = txbFolder->text();
  txbFolder->setToolTip(folder.isEmpty() ? tr("To specify a folder click on the button labelled 'Folder'.")
                        : folder.size() > 51 ? folder
                                             : QString());
  for (int k = 0; k < 2; ++k)
    txbFileFilepathSpecifications[k]->setToolTip(
        ToQString(PatternBoxHint(k, FromQString(txbFileFilepathSpecifications[k]->text()))));

  const bool folderSource = optFolder->isChecked();
  lblExcludeFilepaths->setVisible(folderSource);
  txbFileFilepathSpecifications[1]->setVisible(folderSource);
  if (folderSource) UpdateSubfolderBox();

  cmdFile[0]->setToolTip(input.isEmpty() ? tr("Click on the 'Single file' button to specify an input file.")
                                         : QString());
  cmdFolder->setToolTip(folder.isEmpty() ? tr("Click on the 'Folder' button to specify a folder with input files.")
                                         : QString());
}

// The selection, or the whole report when nothing is selected.
void MainWindow::CopyOutputToClipboard() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  QTextCursor cursor = txbOutput->textCursor();
  QString text = cursor.hasSelection() ? cursor.selectedText() : txbOutput->toPlainText();
  // A selection holds paragraph separators where the box shows line breaks.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  clipboard->setText(text);
  // textCursor() gave a copy, so dropping the selection shows in the box only once the cursor is
  // set back.
  cursor.clearSelection();
  txbOutput->setTextCursor(cursor);
}

}  // namespace quenlark::app
