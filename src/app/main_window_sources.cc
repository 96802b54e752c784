// The main window's source controls: the three source buttons and what they
// show, the input-file, folder and output-file rows with their dialogs, the
// pattern boxes and "List files to be scanned".
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/desktop_launch.h"
#include "app/file_dialog_service.h"
#include "app/main_window.h"
#include "app/qt_text.h"
#include "sources/file_patterns.h"

namespace quenlark::app {
namespace {

// The single file leaves the switch for the return below it, so the function has a result on every
// path. With no default case, a compiler that checks enum switches can point out a source added
// later.
SourceKind SourceKindOf(TextSource source) {
  switch (source) {
    case TextSource::kClipboard: return SourceKind::kClipboard;
    case TextSource::kFolder: return SourceKind::kFolder;
    case TextSource::kSingleFile: break;
  }
  return SourceKind::kFile;
}

}  // namespace

// The order matters: the controls are read into model_ first, so that ShowModel does not overwrite
// what the user has typed. SelectSource then works on the session's boxes and may bring back a
// remembered path, which is why both paths are copied to model_ before it is shown.
void MainWindow::SourceClicked(TextSource source) {
  if (frontEnd_.Running()) return;
  ReadControls();
  model_.source = source;
  ApplySettings();
  session_->sources.SelectSource(SourceKindOf(source));
  model_.txbInputFile = session_->sources.boxes.inputFile;
  model_.txbFolder = session_->sources.boxes.folder;
  ShowModel();
  // The files format means something for a folder only; the box is shown
  // with the folder source, or a user who started on another could never
  // reach it.
  chkFileList->setEnabled(source == TextSource::kFolder);
  if (blnStartUpCompleted_) chkFileList->setVisible(source == TextSource::kFolder);
  SetSourceControlsVisible();
  SetSourceControlsEnabled();
  if (source == TextSource::kFolder) UpdateSubfolderBox();
  SetFormatCheckBoxes();
}

// Goes by the source buttons themselves, not by model_, so they must be set before the call. With
// the clipboard source both the file row and the folder row are hidden.
void MainWindow::SetSourceControlsVisible() {
  const bool clipboard = optOnClipboard->isChecked();
  const bool file = optInFile->isChecked();
  const bool folder = optFolder->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(cmdFolder), static_cast<QWidget*>(txbFolder),
                          static_cast<QWidget*>(cmdClearFolder)})
    widget->setVisible(folder);
  for (QWidget* widget : {static_cast<QWidget*>(cmdFile[0]), static_cast<QWidget*>(txbFile[0]),
                          static_cast<QWidget*>(cmdClearFile[0])})
    widget->setVisible(file);
  StatusLabels& labels = session_->engine.labels;
  labels.SetVisible(StatusLabel::kFilesize, file);
  labels.SetVisible(StatusLabel::kXmlSize, file);
  labels.SetVisible(StatusLabel::kFile, false);
  // Without a clipboard viewer on this system the button stays hidden.
  cmdClipboardViewer->setVisible(clipboard && !clipboardViewer_.empty());
}

// Enables the row of the chosen source and disables the other one; the output file row is usable
// with each source. SourceClicked and SettingsLoaded call SetSourceControlsVisible first, because
// the focus step at the end passes over a control that is still hidden.
void MainWindow::SetSourceControlsEnabled() {
  const bool file = optInFile->isChecked();
  const bool folder = optFolder->isChecked();
  for (QWidget* widget : {static_cast<QWidget*>(cmdFile[0]), static_cast<QWidget*>(txbFile[0]),
                          static_cast<QWidget*>(cmdClearFile[0])})
    widget->setEnabled(file);
  lblFilesize->setEnabled(true);
  lblXMLsize->setEnabled(true);
  for (QWidget* widget : {static_cast<QWidget*>(cmdFolder), static_cast<QWidget*>(txbFolder),
                          static_cast<QWidget*>(cmdClearFolder)})
    widget->setEnabled(folder);
  // Enabled here without looking at the folder. UpdateSubfolderBox has the last word:
  // SourceClicked and SettingsLoaded call it afterwards for a folder source, and so does
  // RefreshControls in an idle window.
  chkIncludeSubfolders->setEnabled(true);
  chkIncludeSubfolders->setVisible(folder);
  for (QWidget* widget : {static_cast<QWidget*>(lblScanOnlyFiles), static_cast<QWidget*>(lblExcludeFilepaths),
                          static_cast<QWidget*>(txbFileFilepathSpecifications[0]),
                          static_cast<QWidget*>(txbFileFilepathSpecifications[1]),
                          static_cast<QWidget*>(cmdListFiles)})
    widget->setVisible(folder);
  for (QWidget* widget : {static_cast<QWidget*>(cmdFile[1]), static_cast<QWidget*>(txbFile[1]),
                          static_cast<QWidget*>(cmdClearFile[1])})
    widget->setEnabled(true);
  // Without an output file there is nothing to disable, so the box is usable only when a path is
  // present.
  chkDisableOutputToFile->setEnabled(!txbFile[1]->text().isEmpty());
  SetCountPhrasesCaption();
  session_->engine.labels.SetCaption(StatusLabel::kTwirler, T(" "), true);
  // The focus goes where the chosen source is set.
  QWidget* focus = file ? static_cast<QWidget*>(cmdFile[0]) : folder ? static_cast<QWidget*>(cmdFolder)
                                                                     : static_cast<QWidget*>(cmdCountPhrases);
  if (focus->isVisible() && focus->isEnabled()) focus->setFocus();
}

// Turns off the rows of both sources, whichever is chosen; SetSourceControlsEnabled is the way
// back. The pattern boxes and "List files" are not here because EnableDisableButtons handles them
// itself.
void MainWindow::DisableSourceControls() {
  for (QWidget* widget :
       {static_cast<QWidget*>(cmdFile[0]), static_cast<QWidget*>(txbFile[0]), static_cast<QWidget*>(cmdClearFile[0]),
        static_cast<QWidget*>(cmdFile[1]), static_cast<QWidget*>(txbFile[1]), static_cast<QWidget*>(cmdClearFile[1]),
        static_cast<QWidget*>(cmdFolder), static_cast<QWidget*>(txbFolder), static_cast<QWidget*>(cmdClearFolder),
        static_cast<QWidget*>(chkIncludeSubfolders), static_cast<QWidget*>(chkDisableOutputToFile)})
    widget->setEnabled(false);
}

// "Include subfolders" can be ticked only for a folder that has subfolders.
void MainWindow::UpdateSubfolderBox() {
  SourceBoxes& boxes = session_->sources.boxes;
  boxes.folder = FromQString(txbFolder->text());
  boxes.includeSubfolders = chkIncludeSubfolders->isChecked();
  // The session may change includeSubfolders as well as say whether the box can be used, so the
  // value is read back into model_ and the check box after the call.
  bool possible = session_->sources.UpdateSubfolderBox();
  model_.chkIncludeSubfolders = boxes.includeSubfolders;
  chkIncludeSubfolders->setChecked(boxes.includeSubfolders);
  chkIncludeSubfolders->setEnabled(possible);
}

void MainWindow::InputFileClicked() {
  if (frontEnd_.Running()) return;
  // Cleared before the dialog opens, so it stays false even when the user cancels. The captions
  // below are emptied on Cancel too; only the chosen path is left alone.
  session_->engine.state.blnWordsGot = false;
  Text path = FileDialogService::OpenFile(this, Catalogue(46), T("A text file or a docx file"));
  StatusLabels& labels = session_->engine.labels;
  for (StatusLabel label : {StatusLabel::kTimeElapsed, StatusLabel::kFilesize, StatusLabel::kXmlSize})
    labels.SetCaption(label, Text(), labels.Get(label).visible);
  if (!path.empty()) SelectFile(path);
}

// A file chosen in the dialog, dropped on the window or named on the
// command line becomes the single-file source.
void MainWindow::SelectFile(const Text& path) {
  // setChecked() sends no clicked signal, so the change of source is carried out by hand. It has
  // to come before InputFileChosen, since SourceClicked fills model_ with the path the session
  // holds at that moment.
  if (!optInFile->isChecked()) {
    optInFile->setChecked(true);
    SourceClicked(TextSource::kSingleFile);
  }
  ReadControls();
  ApplySettings();
  session_->sources.InputFileChosen(path);
  model_.txbInputFile = session_->sources.boxes.inputFile;
  ShowModel();
  ClearOutputClicked();
}

void MainWindow::SelectFolder(const Text& path) {
  if (!optFolder->isChecked()) {
    optFolder->setChecked(true);
    SourceClicked(TextSource::kFolder);
  }
  ReadControls();
  ApplySettings();
  session_->sources.FolderChosen(path);
  // The session's boxes and the output file row each keep a "disable output" flag. FolderChosen
  // works on the former, so its value is carried to the row before the row settles its own state
  // and PullFromSession brings the result to the window.
  OutputFileRow& row = session_->listing.settings.outputFile;
  row.chkDisableOutputToFile = session_->sources.boxes.disableOutputToFile;
  row.UpdateDisableBox();
  PullFromSession();
  SetCountPhrasesCaption();
  // Comes after PullFromSession because it takes the folder from the text box, not from the path
  // passed in.
  UpdateSubfolderBox();
}

// Unlike InputFileClicked, this does not return while the front end is running:
// ChooseOutputFileDuringCount calls it in the middle of a count.
void MainWindow::OutputFileClicked() {
  Text path = FileDialogService::SaveFile(this, Catalogue(47), Text());
  StatusLabels& labels = session_->engine.labels;
  for (StatusLabel label : {StatusLabel::kTimeElapsed, StatusLabel::kFilesize, StatusLabel::kXmlSize})
    labels.SetCaption(label, Text(), labels.Get(label).visible);
  if (path.empty()) return;
  // The record is shown in the controls below: it first takes what the user
  // has set in them since it was last read.
  ReadControls();
  OutputFileRow& row = session_->listing.settings.outputFile;
  // The row decides whether the path can be used, given the folder when that is the source. Its
  // path and flag are copied to the session and model_ whether or not it refuses, and the message
  // comes last, when the controls already show the outcome.
  Text refusal = row.ChooseOutputFile(path, optFolder->isChecked(), TrimBlanks(FromQString(txbFolder->text())));
  session_->sources.boxes.outputFile = row.path;
  session_->sources.boxes.disableOutputToFile = row.chkDisableOutputToFile;
  model_.txbOutputFile = row.path;
  model_.chkDisableOutputToFile = row.chkDisableOutputToFile;
  ShowModel();
  chkDisableOutputToFile->setEnabled(row.disableBoxEnabled);
  if (!refusal.empty()) Message(refusal, kInvalidOutputFileTitle, MessageIcon::kInformation);
}

// The folder count's "Multiple files/folders" question answered OK: the
// output file is chosen while the count waits.
void MainWindow::ChooseOutputFileDuringCount() {
  // Qt widgets belong to the window's thread, so the dialog is passed through OnWindow instead of
  // being opened directly from the count.
  frontEnd_.OnWindow([this] { OutputFileClicked(); });
}

void MainWindow::ClearFileClicked(int index) {
  // Index 0 is the input file, 1 the output file. Session, text box and model_ are all cleared: a
  // path left in model_ would return to the box with the next ShowModel.
  if (index == 0) {
    session_->sources.ClearInputFile();
    txbFile[0]->clear();
    model_.txbInputFile.clear();
    cmdFile[0]->setFocus();
    return;
  }
  OutputFileRow& row = session_->listing.settings.outputFile;
  row.ClearOutputFile();
  txbFile[1]->clear();
  model_.txbOutputFile.clear();
  chkDisableOutputToFile->setChecked(false);
  chkDisableOutputToFile->setEnabled(false);
  model_.chkDisableOutputToFile = false;
  cmdFile[1]->setFocus();
}

void MainWindow::FileBoxLostFocus(int index) {
  // Disabling a box that has the focus also takes the focus from it; the isEnabled() test keeps
  // DisableSourceControls from setting off this work.
  if (blnRestoring_ || frontEnd_.Running() || !txbFile[index]->isEnabled()) return;
  ReadControls();
  ApplySettings();
  if (index == 0) {
    session_->sources.InputBoxLostFocus();
  } else {
    session_->listing.settings.outputFile.OutputFileLostFocus();
  }
  session_->listing.settings.outputFile.UpdateDisableBox();
  PullFromSession();
  if (index == 1) SetTheFocus();
}

void MainWindow::FolderClicked() {
  if (frontEnd_.Running()) return;
  Text folder = FileDialogService::ChooseFolder(this, Catalogue(45));
  if (!folder.empty()) SelectFolder(folder);
}

void MainWindow::FolderBoxLostFocus() {
  if (blnRestoring_ || frontEnd_.Running() || !txbFolder->isEnabled()) return;
  ReadControls();
  ApplySettings();
  session_->sources.FolderBoxLostFocus();
  model_.txbFolder = session_->sources.boxes.folder;
  ShowModel();
  // Has to follow ShowModel: it reads the folder from the text box, which must first show the path
  // as the session left it.
  UpdateSubfolderBox();
}

void MainWindow::PatternBoxLostFocus(int index) {
  if (blnRestoring_ || frontEnd_.Running()) return;
  QLineEdit* box = txbFileFilepathSpecifications[index];
  Text text = FromQString(box->text());
  // The full name is needed because the member function of the same name hides the free one. The
  // text is passed by reference and may come back changed, so it is written to the box and to
  // model_ afterwards.
  quenlark::PatternBoxLostFocus(index, text, session_->sources.walk.patterns, blnStartUpCompleted_,
                      session_->engine.state.blnWordsGot, frontEnd_);
  box->setText(ToQString(text));
  (index == 0 ? model_.txbFilePatterns : model_.txbExcludedFragments) = text;
  // Both hints are renewed at once instead of waiting for the next RefreshControls.
  for (int k = 0; k < 2; ++k)
    txbFileFilepathSpecifications[k]->setToolTip(
        ToQString(PatternBoxHint(k, FromQString(txbFileFilepathSpecifications[k]->text()))));
}

void MainWindow::ListFilesClicked() {
  if (frontEnd_.Running()) return;
  // The listing works from the session, so the folder and patterns now in the controls have to
  // reach it before RunCore starts.
  ReadControls();
  ApplySettings();
  // The box lists files now, not phrases.
  SetResultsListed(false);
  EnableDisableButtons(false);
  RunCore([this] { session_->sources.ListFilesToBeScanned(); }, true);
  EnableDisableButtons(true);
  SetSourceControlsVisible();
  SetSourceControlsEnabled();
  // The input box and its labels are hidden after the listing.
  txbFile[0]->setVisible(false);
}

void MainWindow::DisableOutputToFileClicked() {
  if (frontEnd_.Running()) return;
  // Read here and captured by value, so that the core work does not touch the check box.
  bool ticked = chkDisableOutputToFile->isChecked();
  // Explanations and comparisons read the same engine that a new listing changes. While the hold
  // lasts, ExplainSourceNow and ComparisonTargetNow give them nothing; ReleaseResultsWork lets
  // them go on. The early return above comes before the hold, so holds and releases stay paired.
  HoldResultsWork(true);
  ReadControls();
  ApplySettings();
  // Unticking may list the results again, unfiltered, to write the file.
  const Text boxBefore = session_->engine.output.text();
  RunCore([this, ticked] { session_->listing.DisableOutputToFileClicked(ticked); }, false);
  AfterListing(boxBefore, false);
  ReleaseResultsWork();
  SetTheFocus();
}

void MainWindow::ClipboardViewerClicked() {
  // An empty clipboardViewer_ means there is no program to start; SetSourceControlsVisible hides
  // the button in that case.
  if (!clipboardViewer_.empty()) StartProgram(clipboardViewer_);
}

}  // namespace quenlark::app
