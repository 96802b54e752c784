// The main window's ways into a count's results: the concordance of the
// phrase on a line of the output box (a double click on the line, or the
// caret on it and "Concordance"), the charts of the listed phrases, the
// explanation of a phrase ("Explain...") and the key phrases against a
// reference ("Compare with reference..."). The buttons are usable only
// while the box lists a completed count's results; a new count closes the
// windows they opened.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "analysis/listed_frequencies.h"
#include "analysis/listed_phrase_at.h"
#include "app/charts_window.h"
#include "app/concordance_window.h"
#include "app/explain_window.h"
#include "app/file_dialog_service.h"
#include "app/key_phrases_window.h"
#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/reference_check.h"

namespace quenlark::app {
namespace {

const Text kCompareTitle = U"Compare with reference";

}  // namespace

ConcordanceWindow* MainWindow::concordanceWindow() const { return concordanceWindow_; }
ChartsWindow* MainWindow::chartsWindow() const { return chartsWindow_; }
ExplainWindow* MainWindow::explainWindow() const { return explainWindow_; }
KeyPhrasesWindow* MainWindow::keyPhrasesWindow() const { return keyPhrasesWindow_; }

void MainWindow::ConcordanceClicked() {
  if (!OpenConcordanceAt(txbOutput->textCursor()))
    Message(T("Put the caret on the line of a listed phrase, then click 'Concordance'."), T("Concordance"),
            MessageIcon::kInformation);
}

Text MainWindow::PhraseAtCursor(const QTextCursor& cursor) const {
  const QString line = cursor.block().text();
  const size_t column = FromQString(line.left(cursor.positionInBlock())).size();
  return ListedPhraseAt(FromQString(line), column, session_->engine.table);
}

// False when the cursor's line shows no listed phrase.
bool MainWindow::OpenConcordanceAt(const QTextCursor& cursor) {
  if (!resultsListed_ || !countedSource_ || frontEnd_.Running()) return false;
  const Text phrase = PhraseAtCursor(cursor);
  if (phrase.empty()) return false;
  if (!concordanceWindow_) {
    concordanceWindow_ = new ConcordanceWindow(this);
    concordanceWindow_->SetExplain([this](const Text& found) { OpenExplainWindow(found); });
    concordanceWindow_->SetExplainEnabled(resultsListed_);
  }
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

// The phrase on the caret's line is explained at once; a line without one
// leaves the phrase box for the user to type in.
void MainWindow::ExplainClicked() {
  if (!resultsListed_ || !countedSource_ || frontEnd_.Running()) return;
  OpenExplainWindow(PhraseAtCursor(txbOutput->textCursor()));
}

void MainWindow::OpenExplainWindow(const Text& phrase) {
  if (!resultsListed_ || !countedSource_ || frontEnd_.Running()) return;
  if (!explainWindow_) explainWindow_ = new ExplainWindow(this, [this] { return ExplainSourceNow(); });
  explainWindow_->show();
  explainWindow_->raise();
  explainWindow_->activateWindow();
  explainWindow_->ShowPhrase(phrase);
}

std::optional<ExplainSource> MainWindow::ExplainSourceNow() const {
  if (!resultsListed_ || !countedSource_ || frontEnd_.Running() || resultsHolds_ > 0) return std::nullopt;
  ExplainSource source;
  source.engine = &session_->engine;
  source.source = countedSource_;
  source.wordsToIgnoreFile = countedWordsFile_;
  source.filter = listedFilter_;
  source.filterMode = listedFilterMode_;
  return source;
}

// The reference is a file or a folder, read as the last count read its
// source: its settings, words to ignore, file patterns and subfolder
// setting.
void MainWindow::CompareReferenceClicked() {
  if (!resultsListed_ || !countedSource_ || frontEnd_.Running()) return;
  const Answer kind = MessageService::Ask(
      this, T("Compare the listed phrases with a reference: a single file or a folder of files?"), kCompareTitle,
      QuestionButtons::kYesNoCancel, Answer::kYes, MessageIcon::kQuestion, {T("File..."), T("Folder..."), T("Cancel")});
  if (kind != Answer::kYes && kind != Answer::kNo) return;
  const bool folder = kind == Answer::kNo;
  const Text path = TrimBlanks(folder ? FileDialogService::ChooseFolder(this, T("Choose the reference folder"))
                                      : FileDialogService::OpenFile(this, T("Choose the reference file"),
                                                                    T("A text file or a docx file")));
  // The dialogs are modal, yet the results may have gone meanwhile.
  if (path.empty() || !resultsListed_ || !countedSource_ || frontEnd_.Running()) return;
  auto reference = std::make_shared<CountedSource>(*countedSource_);
  SourceBoxes& boxes = reference->boxes;
  boxes.storedClipboardText.clear();
  boxes.source = folder ? SourceKind::kFolder : SourceKind::kFile;
  if (folder) boxes.folder = path;
  else boxes.inputFile = path;
  if (const Text problem = ReferenceProblem(boxes); !problem.empty()) {
    Message(path + kLineBreak + kLineBreak + problem, kCompareTitle, MessageIcon::kExclamation);
    return;
  }
  if (!keyPhrasesWindow_) keyPhrasesWindow_ = new KeyPhrasesWindow(this, [this] { return ComparisonTargetNow(); });
  keyPhrasesWindow_->show();
  keyPhrasesWindow_->raise();
  keyPhrasesWindow_->activateWindow();
  keyPhrasesWindow_->Compare(std::move(reference), path);
}

const CountEngine* MainWindow::ComparisonTargetNow() const {
  if (!resultsListed_ || frontEnd_.Running() || resultsHolds_ > 0) return nullptr;
  return &session_->engine;
}

// An explanation tells of the list shown: once no list of the count is
// shown, its window goes.
void MainWindow::SetResultsListed(bool listed) {
  resultsListed_ = listed;
  if (!listed) delete explainWindow_.data();
  EnableResultsButtons();
}

void MainWindow::EnableResultsButtons() {
  const bool on = resultsListed_ && !frontEnd_.Running();
  for (QPushButton* button : {cmdConcordance, cmdCharts, cmdExplain, cmdCompareReference}) button->setEnabled(on);
  if (concordanceWindow_) concordanceWindow_->SetExplainEnabled(resultsListed_);
}

// A running search is stopped and waited for as its window goes.
void MainWindow::CloseResultsWindows() {
  delete concordanceWindow_.data();
  delete chartsWindow_.data();
  delete explainWindow_.data();
  delete keyPhrasesWindow_.data();
}

void MainWindow::HoldResultsWork(bool comparisonToo) {
  ++resultsHolds_;
  if (explainWindow_) explainWindow_->HoldForMainWindow();
  if (comparisonToo && keyPhrasesWindow_) keyPhrasesWindow_->HoldForMainWindow();
}

void MainWindow::ReleaseResultsWork() {
  if (resultsHolds_ > 0) --resultsHolds_;
  if (resultsHolds_ > 0 || frontEnd_.Running()) return;
  if (explainWindow_) explainWindow_->ResumeAfterMainWindow();
  if (keyPhrasesWindow_) keyPhrasesWindow_->ResumeAfterMainWindow();
}

}  // namespace quenlark::app
