// Start-up and shutdown of the main window: the fixed sequence that brings
// every control to its default, the first words-to-ignore question, where
// the window opens, and the quit command.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "app/twips.h"
#include "report/display_format.h"
#include "settings/save_state.h"
#include "settings/settings_commands.h"
#include "sources/docx_document.h"
#include "sources/path_utilities.h"

namespace quenlark::app {
namespace {

// The design size of the controls' font.
constexpr int kControlFontPointSize = 8;
constexpr int kWindowLeftAtFirstStart = 500;

}  // namespace

bool MainWindow::StartUp(const StartSource& startSource) {
  RunState& state = session_->engine.state;
  // 1.
  blnStartUpCompleted_ = false;
  state.blnStartUpCompleted = false;
  // 2. Without its texts the program cannot go on.
  Text failure;
  if (!LoadProgramText(catalogue_, programFolder_, failure)) {
    MessageService::Show(nullptr, failure, Text(), MessageIcon::kCritical);
    return false;
  }
  settingsWindow_->Load();
  // 3. to 7.
  ArrangeControls();
  PrepareWindow();
  EnableDisableButtons(true);
  Initialize();
  RestoreShowAbsorbed();
  RestoreMemoryLimit();
  setWindowTitle(ToQString(Catalogue(1)));
  // 8.
  optInFile->setChecked(true);
  SourceClicked(TextSource::kSingleFile);
  EnableDisableButtons(true);
  cmdCopyOutput->setVisible(true);
  session_->engine.labels.SetCaption(StatusLabel::kWordsToIgnoreNotice, Text(), true);
  chkSuppressWords->setChecked(true);
  chkSuppressWords->setVisible(false);
  // 9. The first start places the window as designed; later starts where it
  // was closed.
  PlaceWindowAtStartUp();
  RestoreSavedPlacement();
  // 10.
  cmdListFiles->setVisible(false);
  if (!optFolder->isChecked() && cboDisplayFormat->currentIndex() >= kFirstFolderOnlyFormat)
    cboDisplayFormat->setCurrentIndex(0);
  SetFormatCheckBoxes();
  session_->engine.labels.SetVisible(StatusLabel::kTimeElapsed, false);
  chkFileList->setVisible(false);
  intSavedDisplayFormat_ = 0;
  // 11. Shown before the first question, so that the question stands over it.
  show();
  // Only a shown window knows the size of its frame: the saved place is
  // checked again with it, so that no edge of the frame lies off the screen.
  RestoreSavedPlacement();
  // 12. to 14.
  SetSourceControlsEnabled();
  intSavedDisplayFormat_ = cboDisplayFormat->currentIndex();
  if (!optOnClipboard->isChecked() && !optInFile->isChecked() && !optFolder->isChecked()) optInFile->setChecked(true);
  bool anyMode = false;
  for (QRadioButton* button : optIgnoreMode) anyMode = anyMode || button->isChecked();
  if (!anyMode) optIgnoreMode[1]->setChecked(true);
  if (!optFolder->isChecked() && cboDisplayFormat->currentIndex() >= kFirstFolderOnlyFormat)
    cboDisplayFormat->setCurrentIndex(0);
  SetFormatCheckBoxes();
  // 15. and 16.
  FirstWordsToIgnoreQuestion();
  settingsWindow_->ShowModel();
  SetSourceControlsEnabled();
  // 17.
  chkFileList->setVisible(optFolder->isChecked());
  chkFileList->setChecked(false);
  cmdClear->setEnabled(!txbFilterWords->text().isEmpty());
  // 18.
  Timer1->start();
  // 19.
  intStartUpWidth_ = WindowWidthTwips();
  intStartUpOutputWidth_ = TwipsOf(txbOutput).width();
  ResizeTwips(WindowWidthTwips(), TwipsOf(chkSortByNumberOfFiles).top() + 1000);
  intStartUpHeight_ = WindowHeightTwips();
  // 20. and 21.
  SetCountPhrasesCaption();
  SetTheFocus();
  blnStartUpCompleted_ = true;
  state.blnStartUpCompleted = true;
  ApplyStartSource(startSource);
  return true;
}

void MainWindow::FirstWordsToIgnoreQuestion() {
  WordsToIgnoreSettings& words = session_->wordsToIgnore;
  if (words.wordsFileList().empty()) {
    Answer answer = MessageService::Ask(this, Catalogue(41), Catalogue(42), QuestionButtons::kYesNo, Answer::kYes,
                                        MessageIcon::kQuestion);
    if (answer == Answer::kNo) {
      words.SetLanguageIndex(kLanguageListNone);
    } else {
      words.SetPathToCWDs_Eng();
      words.AttemptToReadWords();
      SetCountPhrasesCaption();
    }
  }
  words.SetWordsToIgnoreNotice();
  model_.wordsFiles = words.wordsFileList().entries();
  model_.selectedWordsFile = static_cast<int16_t>(words.wordsFileList().selectedIndex());
  model_.cboCommonWordsLanguages = static_cast<int16_t>(words.languageIndex());
  ShowWordsToIgnoreState(words.TakeRequestedMode());
}

void MainWindow::PrepareWindow() {
  // 1. No count yet; the mode buttons wait for words to ignore.
  session_->engine.state.IgnoreMode = 0;
  for (QRadioButton* button : optIgnoreMode) button->setEnabled(false);
  // 2. and 3.
  SetFontName(this, QStringLiteral("Arial"), false, true);
  QFont symbol = lblTwirler->font();
  symbol.setFamily(QStringLiteral("Symbol"));
  lblTwirler->setFont(symbol);
  lblSelectSource->setText(ToQString(Catalogue(19)));
  // 5. to 7.
  stateFile_ = StateFilePath();
  FillLists();
  clipboardViewer_ = FindClipboardViewer();
  // 8. to 11.
  chkDisplayRelativeFrequency->setToolTip(
      tr("'Relative frequency' is explained in 'Report Formats' in the online user manual."));
  ConcealNumWords(true);
  cmdSaveState->setVisible(false);
  chkFileList->setText(ToQString(Catalogue(374)));
  // 12.
  SetBackColor(this);
  // 13. The phrase-length and frequency lists.
  for (int k = 0; k < 2; ++k) {
    cboPhraseLength[k]->clear();
    for (int n = kMinPhraseLength; n <= kMaxPhraseLength; ++n) cboPhraseLength[k]->addItem(QString::number(n));
  }
  cboPhraseLength[0]->setCurrentIndex(2);
  cboPhraseLength[1]->setCurrentIndex(4);
  cboMinimumFrequency->clear();
  for (int n = kMinThresholdFrequency; n <= kMaxThresholdFrequency; ++n)
    cboMinimumFrequency->addItem(QString::number(n));
  cboMinimumFrequency->setCurrentIndex(1);
  // 14.
  optIncludeAllWords->setChecked(true);
  QFont filterFont(QStringLiteral("Courier New"), 9);
  txbFilterWords->setFont(filterFont);
  txbOutput->setFont(QFont(QStringLiteral("Courier New"), 9));
}

void MainWindow::FillLists() {
  bool restoring = blnRestoring_;
  blnRestoring_ = true;
  cboWordOrder->clear();
  cboWordOrder->addItem(ToQString(Catalogue(43)));
  cboWordOrder->addItem(ToQString(Catalogue(44)));
  cboWordOrder->setCurrentIndex(0);
  cboDisplayFormat->clear();
  for (int format = 0; format < kDisplayFormatCount; ++format)
    cboDisplayFormat->addItem(ToQString(DisplayFormatName(catalogue_, format)));
  cboDisplayFormat->setCurrentIndex(0);
  blnRestoring_ = restoring;
}

// The defaults of the controls and counters. The phrase table, the output
// box and the output file's name are left as they are.
void MainWindow::Initialize() {
  ReadControls();
  InitializeSettings(model_, false);
  InitializeRunState();
  ShowModel();
  PatternBoxLostFocus(0);
  settingsWindow_->ShowModel();
}

void MainWindow::SetBackColor(QWidget* window) {
  const QColor colour = window->palette().color(QPalette::Window);
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (qobject_cast<QRadioButton*>(child) || qobject_cast<QCheckBox*>(child) || qobject_cast<QLabel*>(child) ||
        (qobject_cast<QFrame*>(child) && !qobject_cast<QPlainTextEdit*>(child))) {
      QPalette palette = child->palette();
      palette.setColor(QPalette::Window, colour);
      child->setPalette(palette);
    }
  }
}

void MainWindow::SetFontName(QWidget* window, const QString& name, bool includeTextBoxes, bool includeButtons) {
  auto setName = [&](QWidget* child) {
    QFont font = child->font();
    font.setFamily(name);
    font.setPointSize(kControlFontPointSize);
    child->setFont(font);
  };
  for (QWidget* child : window->findChildren<QWidget*>()) {
    bool control = qobject_cast<QLabel*>(child) || qobject_cast<QGroupBox*>(child) ||
                   qobject_cast<QCheckBox*>(child) || qobject_cast<QRadioButton*>(child) ||
                   qobject_cast<QComboBox*>(child) || qobject_cast<QPushButton*>(child);
    if (control) setName(child);
  }
  if (includeTextBoxes)
    for (QWidget* child : window->findChildren<QWidget*>())
      if (qobject_cast<QLineEdit*>(child) || qobject_cast<QPlainTextEdit*>(child)) setName(child);
  if (includeButtons)
    for (QPushButton* button : window->findChildren<QPushButton*>()) setName(button);
}

// Left edge 500 twips from the screen's left, vertically centred.
void MainWindow::PlaceWindowAtStartUp() {
  QScreen* s = screen();
  QRect available = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
  int top = (available.height() - height()) / 2;
  move(available.left() + TwipsToPixels(kWindowLeftAtFirstStart, this), available.top() + std::max(0, top));
}

// Beside the state file: what the window keeps of itself, apart from the
// settings (its place, whether it lists the absorbed phrases, and a
// count's memory limit).
QString MainWindow::WindowSettingsFile() {
  Text state = StateFilePath();
  return ToQString(GetFolderPart(state)) + QStringLiteral("/window.ini");
}

// Where the window was closed last, on that screen, and never off screen.
void MainWindow::RestoreSavedPlacement() {
  QSettings saved(WindowSettingsFile(), QSettings::IniFormat);
  if (!saved.contains(QStringLiteral("main/position"))) return;
  QPoint position = saved.value(QStringLiteral("main/position")).toPoint();
  QString screenName = saved.value(QStringLiteral("main/screen")).toString();
  QScreen* target = QGuiApplication::primaryScreen();
  for (QScreen* candidate : QGuiApplication::screens())
    if (candidate->name() == screenName) target = candidate;
  if (!target) return;
  QRect available = target->availableGeometry();
  QRect frame(position, frameGeometry().size());
  frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - frame.width() + 1)));
  frame.moveTop(std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - frame.height() + 1)));
  move(frame.topLeft());
}

void MainWindow::SavePlacement() {
  QSettings saved(WindowSettingsFile(), QSettings::IniFormat);
  saved.setValue(QStringLiteral("main/position"), pos());
  if (screen()) saved.setValue(QStringLiteral("main/screen"), screen()->name());
}

void MainWindow::ApplyStartSource(const StartSource& startSource) {
  switch (startSource.kind) {
    case StartSource::Kind::kNone: break;
    case StartSource::Kind::kFile: SelectFile(startSource.path); break;
    case StartSource::Kind::kFolder: SelectFolder(startSource.path); break;
  }
}

// A file or folder dropped on the window becomes the source.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!Counting() && !frontEnd_.Running() && event->mimeData()->hasUrls() &&
      event->mimeData()->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (Counting() || frontEnd_.Running() || !event->mimeData()->hasUrls()) return;
  Text path = FromQString(event->mimeData()->urls().first().toLocalFile());
  if (IsDirectory(path)) SelectFolder(path);
  else SelectFile(path);
  event->acceptProposedAction();
}

// Closing the window is the quit command. During a count the count is
// stopped first, nothing more is asked, and the program ends when it has.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (quitting_) {
    event->accept();
    return;
  }
  if (frontEnd_.Running()) {
    frontEnd_.SetQuitting();
    frontEnd_.RequestStop();
    quitPending_ = true;
    event->ignore();
    return;
  }
  quitting_ = true;
  if (model_.chkSaveStateOnQuit) {
    ReadControls();
    SaveSettingsToStateFile(model_, stateFile_, frontEnd_);
  }
  DeleteTempFolder(session_->sources.docx);
  SavePlacement();
  Timer1->stop();
  Timer2->stop();
  if (helpWindow_) helpWindow_->close();
  CloseResultsWindows();
  settingsWindow_->close();
  event->accept();
}

void MainWindow::QuitCommand() {
  quitPending_ = false;
  close();
}

}  // namespace quenlark::app
