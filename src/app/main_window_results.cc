// The main window's ways into a count's results: the concordance of the
// phrase on a line of the output box (a double click on the line, or the
// caret on it and "Concordance"), and the charts of the listed phrases.
// Both buttons are usable only while the box lists a completed count's
// results; a new count closes the windows they opened.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "analysis/listed_frequencies.h"
#include "analysis/listed_phrase_at.h"
#include "app/charts_window.h"
#include "app/concordance_window.h"
#include "app/main_window.h"
#include "app/qt_text.h"

namespace quenlark::app {

ConcordanceWindow* MainWindow::concordanceWindow() const { return concordanceWindow_; }
ChartsWindow* MainWindow::chartsWindow() const { return chartsWindow_; }

void MainWindow::ConcordanceClicked() {
  if (!OpenConcordanceAt(txbOutput->textCursor()))
    Message(T("Put the caret on the line of a listed phrase, then click 'Concordance'."), T("Concordance"),
            MessageIcon::kInformation);
}

// The phrase of the cursor's line, as the listing wrote it; false when the
// line shows none.
bool MainWindow::OpenConcordanceAt(const QTextCursor& cursor) {
  if (!resultsListed_ || !countedSource_ || frontEnd_.Running()) return false;
  const QString line = cursor.block().text();
  const size_t column = FromQString(line.left(cursor.positionInBlock())).size();
  const Text phrase = ListedPhraseAt(FromQString(line), column, session_->engine.table);
  if (phrase.empty()) return false;
  if (!concordanceWindow_) concordanceWindow_ = new ConcordanceWindow(this);
  concordanceWindow_->ShowPhrase(*countedSource_, phrase);
  concordanceWindow_->show();
  concordanceWindow_->raise();
  concordanceWindow_->activateWindow();
  return true;
}

void MainWindow::ChartsClicked() {
  if (!resultsListed_ || frontEnd_.Running()) return;
  if (!chartsWindow_) chartsWindow_ = new ChartsWindow(this);
  chartsWindow_->ShowCount(ListedFrequenciesOf(session_->engine));
  chartsWindow_->show();
  chartsWindow_->raise();
  chartsWindow_->activateWindow();
}

void MainWindow::SetResultsListed(bool listed) {
  resultsListed_ = listed;
  EnableResultsButtons();
}

void MainWindow::EnableResultsButtons() {
  const bool on = resultsListed_ && !frontEnd_.Running();
  cmdConcordance->setEnabled(on);
  cmdCharts->setEnabled(on);
}

// A running search is stopped and waited for as its window goes.
void MainWindow::CloseResultsWindows() {
  delete concordanceWindow_.data();
  delete chartsWindow_.data();
}

}  // namespace quenlark::app
