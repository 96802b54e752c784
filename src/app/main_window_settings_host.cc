// What the settings window asks of the main window: its settings record
// shown in its controls, the normalisation of its boxes during a load, the
// run state of a reset, the words-to-ignore mode buttons, and reading a
// words-to-ignore file as core work the count button can stop.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "sources/file_patterns.h"

namespace quenlark::app {

void MainWindow::SelectSingleFileSource() {
  optInFile->setChecked(true);
  SourceClicked(TextSource::kSingleFile);
}

RestoreHooks MainWindow::MainWindowRestoreHooks() {
  RestoreHooks hooks;
  hooks.patternBoxLostFocus = [this](int element, Text& box) {
    quenlark::PatternBoxLostFocus(element, box, session_->sources.walk.patterns, blnStartUpCompleted_,
                                  session_->engine.state.blnWordsGot, frontEnd_);
  };
  hooks.folderBoxLostFocus = [this](Text& folder) {
    SourceBoxes& boxes = session_->sources.boxes;
    boxes.folder = folder;
    session_->sources.FolderBoxLostFocus();
    folder = boxes.folder;
  };
  hooks.inputFileRestored = [this](const SettingsModel& restored) {
    session_->sources.CheckInputFileName(restored.txbInputFile);
  };
  return hooks;
}

// A loaded settings file: its folder and input file are also the names the
// source buttons bring back, and the source's controls follow it.
void MainWindow::SettingsLoaded() {
  SourceBoxes& boxes = session_->sources.boxes;
  boxes.rememberedFolderName = model_.txbFolder;
  boxes.rememberedFileName = model_.txbInputFile;
  ApplySettings();
  OutputFileRow& row = session_->listing.settings.outputFile;
  row.UpdateDisableBox();
  model_.chkDisableOutputToFile = row.chkDisableOutputToFile;
  ShowModel();
  SetSourceControlsVisible();
  SetSourceControlsEnabled();
  if (optFolder->isChecked()) UpdateSubfolderBox();
  chkFileList->setEnabled(optFolder->isChecked());
  chkFileList->setVisible(optFolder->isChecked());
  SetFormatCheckBoxes();
}

void MainWindow::InitializeRunState() {
  SourceBoxes& boxes = session_->sources.boxes;
  boxes.rememberedFileName.clear();
  boxes.rememberedFolderName.clear();
  session_->sources.walk.blnListingFilesOnly = false;
  StatusLabels& labels = session_->engine.labels;
  for (StatusLabel label : {StatusLabel::kNumberOfWords, StatusLabel::kFilesize, StatusLabel::kXmlSize})
    labels.SetCaption(label, Text(), labels.Get(label).visible);
  session_->engine.state.intWithinComment = -1;
  labels.SetCaption(StatusLabel::kTwirler, T(" "), true);
  session_->listing.blnSuppressRelist = false;
}

void MainWindow::ShowWordsToIgnoreState(std::optional<int> requestedMode) {
  const bool enabled = session_->wordsToIgnore.modeButtonsEnabled();
  for (QRadioButton* button : optIgnoreMode) button->setEnabled(enabled);
  if (requestedMode && *requestedMode >= 1 && *requestedMode <= 4) {
    optIgnoreMode[*requestedMode - 1]->setChecked(true);
    IgnoreModeClicked(*requestedMode);
  }
}

// Reading a words-to-ignore file: the window is in its counting state, so
// that the count button stops the reading.
bool MainWindow::RunWordsWork(const std::function<void()>& work) {
  if (frontEnd_.Running()) return false;
  // Reading words uses the phrase table: the last results are gone.
  SetResultsListed(false);
  EnableDisableButtons(false);
  SetCountCaption(Catalogue(25));
  cmdCountPhrases->setEnabled(true);
  RunCore(work, true);
  if (quitting_) return true;
  EnableDisableButtons(true);
  SetCountPhrasesCaption();
  return true;
}

// An explanation reads the count's words to ignore: it waits meanwhile.
void MainWindow::ChangeWordsToIgnore(const std::function<void()>& change) {
  HoldResultsWork(false);
  change();
  ReleaseResultsWork();
}

int MainWindow::InputFileBoxTopTwips() const { return TwipsOf(txbFile[0]).top(); }
int MainWindow::SettingsButtonWidthTwips() const { return TwipsOf(cmdSetParameters).width(); }

}  // namespace quenlark::app
