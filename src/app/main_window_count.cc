// Counting in the main window: the count button (which is also the stop
// button), the elapsed-time timer, the hooks through which a count reaches
// the window, and the report's controls that list the results again.
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/message_service.h"
#include "app/popup_window.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "engine/count_driver.h"
#include "report/display_format.h"
#include "report/result_filter.h"
#include "settings/settings_commands.h"

namespace quenlark::app {

void MainWindow::CountPhrasesClicked() {
  if (frontEnd_.Running()) {
    if (Counting()) AskReallyStop();
    return;
  }
  ReadControls();
  // The clipboard is read once per count, on the window's thread.
  Text clipboardText;
  if (model_.source == TextSource::kClipboard) clipboardText = FromQString(QApplication::clipboard()->text());
  // The count works on a copy of the settings: the controls may change
  // while it runs, the settings of the count do not.
  auto runModel = std::make_shared<SettingsModel>(model_);
  // The refresh shows the many-phrases caption from this count's figure.
  lngNumWordsShown_.store(0);
  CountWindowHooks hooks = CountHooks();
  bool selectSingleFile = false;
  hooks.selectSingleFileSource = [&selectSingleFile] { selectSingleFile = true; };
  // A count refused before it cleared the box leaves the last results
  // listed; any other count lists new ones, or none.
  const Text boxBefore = session_->engine.output.text();
  const bool listedBefore = resultsListed_;
  // A count with words in the filter box lists only the phrases that hold
  // them.
  const bool filtered = !TrimBlanks(runModel->txbFilterWords).empty();
  resultsListed_ = false;
  CountOutcome outcome = CountOutcome::kRefused;
  RunCore([this, runModel, &clipboardText, &hooks, &outcome] {
    outcome = RunCountCommand(*session_, *runModel, clipboardText, hooks);
  }, true);
  if (quitting_) return;
  const RunState& state = session_->engine.state;
  if (outcome == CountOutcome::kCompleted && !state.blnListingAfterStop) {
    countedSource_ = std::make_shared<const CountedSource>(CountedSourceOf(*session_));
    countedWordsFile_ = session_->wordsToIgnore.loadedWordsFile();
    SetResultsListed(state.lngNumWordsIncluded > 0);
  } else {
    SetResultsListed(listedBefore && session_->engine.output.text() == boxBefore);
  }
  AfterListing(boxBefore, filtered);
  if (selectSingleFile) {
    optInFile->setChecked(true);
    SourceClicked(TextSource::kSingleFile);
  }
  // After the count: the filter controls are usable again and show the
  // filter words as the count parsed them.
  cmdFilterResults->setEnabled(true);
  txbFilterWords->setEnabled(true);
  // A refused or declined count ends before it parses them.
  Text filterWords = TrimBlanks(FromQString(txbFilterWords->text()));
  if (!filterWords.empty()) {
    filterWords = session_->listing.filter.NormalizeFilterWords(filterWords);
    txbFilterWords->setText(ToQString(filterWords));
  }
  model_.txbFilterWords = filterWords;
  SetFormatCheckBoxes();
  if (cmdCountPhrases->isVisible() && cmdCountPhrases->isEnabled()) cmdCountPhrases->setFocus();
}

// The count button while a count runs: "Really stop?", asked at once. The
// count waits meanwhile at its next yield, as it would for any question.
void MainWindow::AskReallyStop() {
  frontEnd_.Hold();
  Answer answer = MessageService::Ask(this, T("Really stop?"), Catalogue(21), QuestionButtons::kYesNo, Answer::kNo,
                                      MessageIcon::kQuestion);
  if (answer != Answer::kNo && frontEnd_.Running()) {
    frontEnd_.PostToCore([this] {
      session_->engine.output.OutputToTxb(T("Counting of all phrases was stopped."));
      session_->engine.state.blnElapsedTimeRunning = false;
    });
    frontEnd_.RequestStop();
    SetCountCaption(Catalogue(21));
    Timer2->stop();
  }
  frontEnd_.Release();
}

// Timer2: the elapsed-time tick runs on the core at its next yield.
void MainWindow::ElapsedTimeTick() {
  const bool clipboard = optOnClipboard->isChecked();
  frontEnd_.PostToCore([this, clipboard] {
    quenlark::ElapsedTimeTick(session_->engine, clipboard);
    lngNumWordsShown_.store(session_->engine.state.lngNumWords);
  });
}

CountWindowHooks MainWindow::CountHooks() {
  CountWindowHooks hooks;
  hooks.setCountButtonCaption = [this](const Text& caption) {
    frontEnd_.OnWindow([this, &caption] {
      if (caption == Catalogue(21)) SetCountPhrasesCaption();
      else SetCountCaption(caption);
    });
  };
  hooks.disableControls = [this] { frontEnd_.OnWindow([this] { EnableWindowForCount(false); }); };
  hooks.enableControls = [this] { frontEnd_.OnWindow([this] { EnableWindowForCount(true); }); };
  hooks.startElapsedTimer = [this] {
    session_->engine.labels.SetVisible(StatusLabel::kTimeElapsed, true);
    frontEnd_.OnWindow([this] { Timer2->start(); });
  };
  hooks.stopElapsedTimer = [this] { frontEnd_.OnWindow([this] { Timer2->stop(); }); };
  hooks.showSettingsWindow = [this] {
    frontEnd_.OnWindow([this] {
      settingsWindow_->Open();
    });
  };
  hooks.hideSingleFileBox = [this] {
    session_->sources.boxes.inputFileBoxVisible = false;
    session_->engine.labels.SetVisible(StatusLabel::kFile, false);
    frontEnd_.OnWindow([this] {
      txbFile[0]->setVisible(false);
      cmdFile[0]->setVisible(false);
    });
  };
  return hooks;
}

// The window around a count: commands, frames, the report's lists and the
// settings window off while it runs (the count button, now the stop button,
// stays usable), and on again afterwards.
void MainWindow::EnableWindowForCount(bool on) {
  // The windows of the last results go as the count begins.
  if (!on) CloseResultsWindows();
  EnableDisableButtons(on);
  for (QWidget* frame : {static_cast<QWidget*>(fraPhraseLength), static_cast<QWidget*>(fraExcludePhrases),
                         static_cast<QWidget*>(fraFilterResults), static_cast<QWidget*>(fraSource)})
    frame->setEnabled(on);
  SetListControlsEnabled(on);
  if (!on) cmdCountPhrases->setEnabled(true);
  settingsWindow_->EnableDisableControls(on);
}

void MainWindow::WireSourceHooks() {
  SourceWindowHooks& window = session_->sources.window;
  CountWindowHooks count = CountHooks();
  window.setCountButtonCaption = count.setCountButtonCaption;
  auto hideResultLabels = [this] {
    for (StatusLabel label : {StatusLabel::kNumberOfWords, StatusLabel::kNumWordsExcluded,
                              StatusLabel::kNumOccurrences, StatusLabel::kTotalNumOccurrences})
      session_->engine.labels.SetVisible(label, false);
  };
  window.hideStatusLabels = hideResultLabels;
  window.hideInformationLabels = hideResultLabels;
  window.chooseOutputFile = [this] { ChooseOutputFileDuringCount(); };
  window.enterCountingState = [this] {
    frontEnd_.OnWindow([this] {
      EnableDisableButtons(false);
      SetCountCaption(Catalogue(25));
      cmdCountPhrases->setEnabled(true);
    });
  };
  window.restoreNormalState = [this] {
    frontEnd_.OnWindow([this] {
      EnableDisableButtons(true);
      SetCountPhrasesCaption();
    });
  };
  window.stopElapsedTimer = count.stopElapsedTimer;
  window.restartElapsedTimer = count.startElapsedTimer;
  window.errorReport = [this](int number, const Text& description, const Text& procedure) {
    session_->listing.ErrorReport(number, description, procedure);
  };
}

// "Clear textbox".
void MainWindow::ClearOutputClicked() {
  if (frontEnd_.Running()) return;
  session_->engine.output.ClearOutputBox();
  SetResultsListed(false);
  ConcealNumWords(true);
  session_->engine.state.blnWordsGot = false;
  if (blnStartUpCompleted_) SetTheFocus();
}

void MainWindow::SetFormatCheckBoxes() {
  FormatCheckBoxes boxes = quenlark::SetFormatCheckBoxes(cboDisplayFormat->currentIndex(),
                                                         cboWordOrder->currentIndex(), optFolder->isChecked(),
                                                         chkSortByNumberOfFiles->isChecked());
  chkDisplayRelativeFrequency->setEnabled(boxes.relativeFrequencyEnabled);
  chkSortByNumberOfFiles->setEnabled(boxes.sortByNumberOfFilesEnabled);
  chkSortByNumberOfFiles->setChecked(boxes.sortByNumberOfFiles);
  model_.count.chkSortByNumberOfFiles = boxes.sortByNumberOfFiles;
}

void MainWindow::SetListControlsEnabled(bool on) {
  cboDisplayFormat->setEnabled(on);
  cboWordOrder->setEnabled(on);
  chkShowAbsorbed->setEnabled(on);
  if (!on) {
    chkDisplayRelativeFrequency->setEnabled(false);
    chkSortByNumberOfFiles->setEnabled(false);
  } else {
    SetFormatCheckBoxes();
  }
}

// The format, the order or the relative-frequency box changed.
void MainWindow::DisplayControlChanged(bool formatOrOrder) {
  if (blnRestoring_) return;
  if (formatOrOrder && blnStartUpCompleted_) SetFormatCheckBoxes();
  Relist();
}

// A relisting is never filtered.
void MainWindow::Relist() {
  if (!blnStartUpCompleted_ || frontEnd_.Running()) return;
  HoldResultsWork(true);
  ReadControls();
  ApplySettings();
  const Text boxBefore = session_->engine.output.text();
  RunCore([this] { session_->listing.Relist(); }, false);
  AfterListing(boxBefore, false);
  SetFormatCheckBoxes();
  SetTheFocus();
  ReleaseResultsWork();
}

void MainWindow::ApplySettings() {
  HoldResultsWork(false);
  ApplySettingsToSession(model_, *session_);
  ReleaseResultsWork();
}

void MainWindow::SortByNumberOfFilesClicked() {
  if (blnRestoring_ || frontEnd_.Running()) return;
  HoldResultsWork(true);
  ReadControls();
  ApplySettings();
  // The chain's order follows the box; the results are listed in it again.
  if (session_->engine.state.blnWordsGot || session_->engine.state.blnListingAfterStop)
    RunCore([this] { session_->engine.BuildFrequencyChain(); }, false);
  Relist();
  ReleaseResultsWork();
}

void MainWindow::FileListClicked() {
  if (!blnStartUpCompleted_ || blnRestoring_) return;
  if (chkFileList->isChecked()) {
    intSavedDisplayFormat_ = cboDisplayFormat->currentIndex();
    cboDisplayFormat->setCurrentIndex(kFileListFormat);
    cboDisplayFormat->setFocus();
    // The user sees the format change before the focus moves on; the window
    // goes on painting meanwhile, but takes no input.
    QEventLoop pause;
    QTimer::singleShot(1000, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
  } else {
    cboDisplayFormat->setCurrentIndex(intSavedDisplayFormat_);
  }
  if (cmdCountPhrases->isVisible() && cmdCountPhrases->isEnabled()) cmdCountPhrases->setFocus();
}

void MainWindow::FilterLostFocus() {
  if (blnRestoring_ || frontEnd_.Running()) return;
  Text normalized = session_->listing.filter.NormalizeFilterWords(FromQString(txbFilterWords->text()));
  txbFilterWords->setText(ToQString(normalized));
  model_.txbFilterWords = normalized;
}

void MainWindow::FilterResultsClicked() {
  if (!blnStartUpCompleted_ || frontEnd_.Running()) return;
  HoldResultsWork(true);
  FilterLostFocus();
  ReadControls();
  ApplySettings();
  const Text boxBefore = session_->engine.output.text();
  RunCore([this] { session_->listing.FilterResults(); }, false);
  AfterListing(boxBefore, true);
  ReleaseResultsWork();
}

void MainWindow::ClearFilterClicked() {
  txbFilterWords->clear();
  model_.txbFilterWords.clear();
  txbFilterWords->setFocus();
  cmdClear->setEnabled(false);
}

void MainWindow::IgnoreModeClicked(int mode) {
  intCurrentIgnoreMode_ = mode;
  SetIgnoreMode(model_.count, mode);
  FilterControls filter =
      SetFilterControls(session_->listing.filter, intCurrentIgnoreMode_, session_->engine.state.IgnoreMode);
  txbFilterWords->setEnabled(filter.enabled);
  cmdFilterResults->setEnabled(filter.enabled);
  txbFilterWords->setText(ToQString(filter.boxText));
  model_.txbFilterWords = filter.boxText;
}

void MainWindow::HelpClicked() {
  if (!helpWindow_) {
    helpWindow_ = new HelpWindow(this, fraExcludePhrases->geometry(), txbOutput->geometry(), catalogue_,
                                 [this] { SetTheFocus(); });
  }
  helpWindow_->ShowOrRestore();
}

// "Save settings": the state file, and a short confirmation beside the button.
void MainWindow::SaveStateClicked() {
  ReadControls();
  if (SaveSettingsToStateFile(model_, stateFile_, frontEnd_)) {
    QRect button = TwipsOf(Frame4).translated(TwipsOf(cmdSaveState).topLeft());
    PopUpInForm(this, Catalogue(50), 1800, 300, 2000, button.top(), button.right() + 100);
  }
}

}  // namespace quenlark::app
