// The main window's wiring: the core's front end, the labels and the output
// box it shows, the settings record behind the controls, and the handlers
// of the controls.
#include "app/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include "app/desktop_launch.h"
#include "app/help_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/settings_window.h"
#include "engine/count_driver.h"

namespace quenlark::app {

// Joins the core's count session to the window's controls in both directions. User actions arrive
// as signals or filtered events and reach the handlers; RunCore carries out core work,
// PullFromSession copies what it changed into model_, and ShowModel puts that record on screen,
// while label and output changes come through callbacks set on frontEnd_. The order of
// construction matters: the session must exist before WireFrontEnd attaches to its engine, the
// controls before signals are connected to them, and the settings window comes last because it is
// handed this window as its host.
MainWindow::MainWindow(std::filesystem::path programFolder, QWidget* parent)
    : QWidget(parent), programFolder_(std::move(programFolder)), frontEnd_(this), inputService_(this) {
  setObjectName(QStringLiteral("frmMain"));
  setAcceptDrops(true);
  model_ = StartUpSettings();
  session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputService_, programFolder_);
  CreateControls();
  WireFrontEnd();
  WireHandlers();
  WireSourceHooks();
  settingsWindow_ = new SettingsWindow(*this, this);
}

// The body runs while session_ and the controls still exist. The members are destroyed after it,
// and the QWidget base, which deletes the child controls, after them; whatever needs the session
// has to be ended or cut off here.
MainWindow::~MainWindow() {
  // The results windows' workers read the session: they end while it lives.
  CloseResultsWindows();
  // The labels and the box are shown no more once the window goes.
  frontEnd_.showLabel = nullptr;
  frontEnd_.showOutput = nullptr;
  // A window destroyed while shown is closed by the base class, after the
  // session has gone: the focus then leaves its boxes, and their lost-focus
  // handlers must not run.
  for (QWidget* child : findChildren<QWidget*>()) child->blockSignals(true);
}

// The count button's caption is the state itself: there is no separate flag. A caption with "stop"
// in it, in either case, means a count is running, so the wording of the captions decides what the
// callers of this method do.
bool MainWindow::Counting() const {
  return cmdCountPhrases->text().toLower().contains(QStringLiteral("stop"));
}

void MainWindow::Message(const Text& text, const Text& title, MessageIcon icon) {
  MessageService::Show(this, text, title, icon);
}

// The engine's labels and output box report to frontEnd_, which passes each change to the two
// callbacks. outputText points into the session's engine and the callbacks capture this window, so
// neither may be used once its owner has gone.
void MainWindow::WireFrontEnd() {
  CountEngine& engine = session_->engine;
  engine.labels.SetFrontEnd(&frontEnd_);
  engine.output.SetFrontEnd(&frontEnd_);
  frontEnd_.outputText = &engine.output.text();
  frontEnd_.showLabel = [this](StatusLabel label, const LabelState& state) { ShowLabel(label, state); };
  frontEnd_.showOutput = [this](const Text& text) { ShowOutput(text); };
}

// Shows one of the core's status labels: picks the control for it, then sets text, font, alignment
// and visibility from the state given. kState has no control here and returns early.
void MainWindow::ShowLabel(StatusLabel label, const LabelState& state) {
  QLabel* target = nullptr;
  switch (label) {
    case StatusLabel::kNumberOfWords: target = lblNumberOfWords; break;
    case StatusLabel::kNumWordsExcluded: target = lblNumWordsExcluded; break;
    case StatusLabel::kNumOccurrences: target = lblNumOccurrences; break;
    case StatusLabel::kTotalNumOccurrences: target = lblTotalNumOccurrences; break;
    case StatusLabel::kTimeElapsed: target = lblTimeElapsed; break;
    case StatusLabel::kTwirler: target = lblTwirler; break;
    case StatusLabel::kFile: target = lblFile; break;
    case StatusLabel::kFilesize: target = lblFilesize; break;
    case StatusLabel::kXmlSize: target = lblXMLsize; break;
    case StatusLabel::kWordsToIgnoreNotice: target = lblWordsToIgnoreNotice; break;
    case StatusLabel::kState: return;  // the settings window's
  }
  if (!target) return;
  target->setText(ToQString(state.caption));
  // The twirler keeps the font its control already has; the other labels take theirs from the
  // state.
  if (label != StatusLabel::kTwirler) {
    QFont font = target->font();
    font.setFamily(ToQString(T(state.fontName)));
    // QFont needs a point size above zero, so a state without one falls back: 0 gives 10, while 12
    // stays 12.
    font.setPointSize(state.fontSize > 0 ? state.fontSize : 10);
    font.setBold(state.bold);
    target->setFont(font);
  }
  Qt::Alignment alignment = state.alignment == LabelAlignment::kRight    ? Qt::AlignRight
                            : state.alignment == LabelAlignment::kCenter ? Qt::AlignHCenter
                                                                         : Qt::AlignLeft;
  target->setAlignment(alignment | Qt::AlignVCenter);
  // The size labels belong to the file source's row.
  bool visible = state.visible;
  // With the folder source chosen and no core work running, the two size labels stay hidden even
  // if the core calls them visible. During a run the core's own choice holds.
  if ((label == StatusLabel::kFilesize || label == StatusLabel::kXmlSize) && optFolder->isChecked() &&
      !frontEnd_.Running())
    visible = false;
  target->setVisible(visible);
  if (label == StatusLabel::kNumberOfWords || label == StatusLabel::kNumWordsExcluded ||
      label == StatusLabel::kNumOccurrences || label == StatusLabel::kTotalNumOccurrences) {
    // The manual link gives way as soon as one of the four figures is visible; ConcealNumWords
    // does the reverse.
    if (state.visible) lblOnlineDocumentation->setVisible(false);
  }
}

void MainWindow::ShowOutput(const Text& text) {
  QString shown = ToDisplayText(text);
  // Setting the text again would reset the caret and the selection, so an unchanged text is left
  // alone. The comparison is made after ToDisplayText, since that is the form the box holds.
  if (shown == txbOutput->toPlainText()) return;
  txbOutput->setPlainText(shown);
  // The caret stands at the start of a listing, at the end of a progress text.
  txbOutput->moveCursor(frontEnd_.Running() ? QTextCursor::End : QTextCursor::Start);
}

// A change of caption also changes what Counting() answers. The repaint draws the button at once,
// without waiting for the event loop to come round.
void MainWindow::SetCountCaption(const Text& caption) {
  cmdCountPhrases->setText(ToQString(caption));
  cmdCountPhrases->repaint();
}

// The count button's idle caption, enabled.
void MainWindow::SetCountPhrasesCaption() {
  SetCountCaption(Catalogue(21));
  cmdCountPhrases->setEnabled(true);
}

// Despite the name, no keyboard focus moves here. The count button goes back to its idle caption,
// enabled, unless it shows catalogue text 25, and the twirler is blanked. A window that isn't
// visible is left as it is.
void MainWindow::SetTheFocus() {
  if (!isVisible()) return;
  if (cmdCountPhrases->text() != ToQString(Catalogue(25))) SetCountPhrasesCaption();
  session_->engine.labels.SetCaption(StatusLabel::kTwirler, T(" "), true);
}

// Empties the four figures but hands each label its present visibility back, so that erasing
// neither shows a hidden label nor hides a shown one.
void MainWindow::EraseNumWords() {
  StatusLabels& labels = session_->engine.labels;
  for (StatusLabel label : {StatusLabel::kNumberOfWords, StatusLabel::kNumWordsExcluded,
                            StatusLabel::kNumOccurrences, StatusLabel::kTotalNumOccurrences})
    labels.SetCaption(label, Text(), labels.Get(label).visible);
}

// Hides the four figures and, if asked, shows the manual link instead. The link is moved to a
// fixed place in twips and keeps its width and height.
void MainWindow::ConcealNumWords(bool showLink) {
  StatusLabels& labels = session_->engine.labels;
  for (StatusLabel label : {StatusLabel::kNumberOfWords, StatusLabel::kNumWordsExcluded,
                            StatusLabel::kNumOccurrences, StatusLabel::kTotalNumOccurrences})
    labels.SetVisible(label, false);
  if (showLink) {
    QRect r = TwipsOf(lblOnlineDocumentation);
    Place(lblOnlineDocumentation, 2150, 250, r.width(), r.height());
    lblOnlineDocumentation->setVisible(true);
  }
}

// Runs core work so that the window keeps processing events, then shows what
// the core changed. A close of the window during the work is carried out
// once the work has ended.
// Core work may change the count that an explanation or a comparison
// reads: they wait for it.
bool MainWindow::RunCore(const std::function<void()>& work, bool userInput) {
  // The hold comes before the work and is released last, after the controls are refreshed and a
  // pending quit is handled, so that no explanation or comparison reads the count in between.
  // Holds are counted, so each call needs its release on every way out.
  HoldResultsWork(true);
  bool ran = frontEnd_.Run(work, userInput);
  if (ran) PullFromSession();
  // A quit asked for during the work is carried out only when the front end reports nothing
  // running; otherwise it stays pending.
  if (quitPending_ && !frontEnd_.Running()) QuitCommand();
  ReleaseResultsWork();
  return ran;
}

// --- The settings record and the controls ---------------------------------

void MainWindow::ReadControls() {
  model_.txbInputFile = FromQString(txbFile[0]->text());
  model_.txbOutputFile = FromQString(txbFile[1]->text());
  model_.txbFolder = FromQString(txbFolder->text());
  model_.txbFilePatterns = FromQString(txbFileFilepathSpecifications[0]->text());
  model_.txbExcludedFragments = FromQString(txbFileFilepathSpecifications[1]->text());
  // The single file is the fallback: it is recorded when neither the clipboard nor the folder
  // button is checked.
  model_.source = optOnClipboard->isChecked() ? TextSource::kClipboard
                  : optFolder->isChecked()    ? TextSource::kFolder
                                              : TextSource::kSingleFile;
  model_.chkIncludeSubfolders = chkIncludeSubfolders->isChecked();
  model_.chkDisableOutputToFile = chkDisableOutputToFile->isChecked();
  CountSettings& count = model_.count;
  // The lists hold consecutive values from the minimum up, so value is row plus minimum. If the
  // minimum is 2, row 3 is recorded as 5 words, and ShowModel's subtraction turns 5 back into row
  // 3. A list filled from another first value would break both directions.
  count.intMinNumWordsInPhrase = static_cast<int16_t>(cboPhraseLength[0]->currentIndex() + kMinPhraseLength);
  count.intMaxNumWordsInPhrase = static_cast<int16_t>(cboPhraseLength[1]->currentIndex() + kMinPhraseLength);
  count.intMFPThresholdFrequency =
      static_cast<int16_t>(cboMinimumFrequency->currentIndex() + kMinThresholdFrequency);
  // Modes count from 1 and the buttons from 0: button 2 stands for mode 3. With no button checked
  // the record keeps its mode.
  for (int k = 0; k < 4; ++k)
    if (optIgnoreMode[k]->isChecked()) SetIgnoreMode(count, k + 1);
  count.chkSortByNumberOfFiles = chkSortByNumberOfFiles->isChecked();
  // A combo box without a selection reports -1, which is recorded as the first entry, 0.
  model_.cboDisplayFormat = static_cast<int16_t>(std::max(0, cboDisplayFormat->currentIndex()));
  model_.cboWordOrder = static_cast<int16_t>(std::max(0, cboWordOrder->currentIndex()));
  model_.chkDisplayRelativeFrequency = chkDisplayRelativeFrequency->isChecked();
  model_.txbFilterWords = FromQString(txbFilterWords->text());
  model_.filterButton = optIncludeAllWordsInSameOrder->isChecked()   ? FilterButton::kSameOrder
                        : optIncludeAllWordsAsSubphrase->isChecked() ? FilterButton::kSubphrase
                                                                     : FilterButton::kAllWords;
}

// The record into the controls; the program's own change of a control runs
// no handler.
void MainWindow::ShowModel() {
  // The earlier value is kept and put back at the end, so a call made while the program is already
  // restoring doesn't clear the flag for its caller. The whole record is written out: text typed
  // but not yet taken in by ReadControls is replaced by what the record holds.
  bool restoring = blnRestoring_;
  blnRestoring_ = true;
  auto setText = [](QLineEdit* box, const Text& text) {
    QString shown = ToQString(text);
    // QLineEdit::setText moves the cursor to the end and drops the selection and undo history, so
    // a box that already shows the text isn't touched.
    if (box->text() != shown) box->setText(shown);
  };
  setText(txbFile[0], model_.txbInputFile);
  setText(txbFile[1], model_.txbOutputFile);
  setText(txbFolder, model_.txbFolder);
  setText(txbFileFilepathSpecifications[0], model_.txbFilePatterns);
  setText(txbFileFilepathSpecifications[1], model_.txbExcludedFragments);
  setText(txbFilterWords, model_.txbFilterWords);
  switch (model_.source) {
    // setChecked emits no clicked signal, so SourceClicked doesn't run here. Checking one button
    // of an exclusive group unchecks the others, which is why no case clears them.
    case TextSource::kClipboard: optOnClipboard->setChecked(true); break;
    case TextSource::kSingleFile: optInFile->setChecked(true); break;
    case TextSource::kFolder: optFolder->setChecked(true); break;
  }
  chkIncludeSubfolders->setChecked(model_.chkIncludeSubfolders);
  chkDisableOutputToFile->setChecked(model_.chkDisableOutputToFile);
  const CountSettings& count = model_.count;
  cboPhraseLength[0]->setCurrentIndex(count.intMinNumWordsInPhrase - kMinPhraseLength);
  cboPhraseLength[1]->setCurrentIndex(count.intMaxNumWordsInPhrase - kMinPhraseLength);
  cboMinimumFrequency->setCurrentIndex(count.intMFPThresholdFrequency - kMinThresholdFrequency);
  int mode = DeriveIgnoreMode(count);
  // A derived mode outside 1 to 4 has no button; the check keeps the array index within 0 to 3 and
  // leaves the buttons as they are.
  if (mode >= 1 && mode <= 4) optIgnoreMode[mode - 1]->setChecked(true);
  chkSortByNumberOfFiles->setChecked(count.chkSortByNumberOfFiles);
  if (cboDisplayFormat->currentIndex() != model_.cboDisplayFormat)
    cboDisplayFormat->setCurrentIndex(model_.cboDisplayFormat);
  if (cboWordOrder->currentIndex() != model_.cboWordOrder) cboWordOrder->setCurrentIndex(model_.cboWordOrder);
  chkDisplayRelativeFrequency->setChecked(model_.chkDisplayRelativeFrequency);
  switch (model_.filterButton) {
    case FilterButton::kAllWords: optIncludeAllWords->setChecked(true); break;
    case FilterButton::kSameOrder: optIncludeAllWordsInSameOrder->setChecked(true); break;
    case FilterButton::kSubphrase: optIncludeAllWordsAsSubphrase->setChecked(true); break;
  }
  blnRestoring_ = restoring;
}

// What the core's operations changed in the boxes they own while they run
// goes back into the record and the controls.
void MainWindow::PullFromSession() {
  const SourceBoxes& boxes = session_->sources.boxes;
  const ReportSettings& report = session_->listing.settings;
  // The record is brought up to date first and shown afterwards; in the other order ShowModel
  // would put the old paths back into the boxes.
  model_.txbInputFile = boxes.inputFile;
  model_.txbFolder = boxes.folder;
  model_.chkIncludeSubfolders = boxes.includeSubfolders;
  model_.txbOutputFile = report.outputFile.path;
  model_.chkDisableOutputToFile = report.outputFile.chkDisableOutputToFile;
  model_.cboDisplayFormat = static_cast<int16_t>(report.cboDisplayFormat);
  ShowModel();
  // Switching file output off makes sense only with an output file named, and the choice is locked
  // while a count runs.
  chkDisableOutputToFile->setEnabled(!model_.txbOutputFile.empty() && !Counting());
  // Copied into an atomic because the refresh reads this figure while a count is running.
  lngNumWordsShown_.store(session_->engine.state.lngNumWords);
  longestPhraseShown_ = session_->engine.state.intNumWordsInLongestPhrase;
}

// --- Handlers ----------------------------------------------------------------

void MainWindow::WireHandlers() {
  connect(Timer1, &QTimer::timeout, this, [this] { RefreshControls(); });
  connect(Timer2, &QTimer::timeout, this, [this] { ElapsedTimeTick(); });

  connect(optOnClipboard, &QRadioButton::clicked, this, [this] { SourceClicked(TextSource::kClipboard); });
  connect(optInFile, &QRadioButton::clicked, this, [this] { SourceClicked(TextSource::kSingleFile); });
  connect(optFolder, &QRadioButton::clicked, this, [this] { SourceClicked(TextSource::kFolder); });
  connect(chkIncludeSubfolders, &QCheckBox::clicked, this, [this] {
    model_.chkIncludeSubfolders = chkIncludeSubfolders->isChecked();
    // Including or leaving out subfolders changes which files are scanned, so words already read
    // no longer match the source and are marked as not got.
    session_->engine.state.blnWordsGot = false;
  });
  connect(cmdClipboardViewer, &QPushButton::clicked, this, [this] { ClipboardViewerClicked(); });
  connect(cmdFile[0], &QPushButton::clicked, this, [this] { InputFileClicked(); });
  connect(cmdFile[1], &QPushButton::clicked, this, [this] { OutputFileClicked(); });
  for (int k = 0; k < 2; ++k) {
    connect(cmdClearFile[k], &QPushButton::clicked, this, [this, k] { ClearFileClicked(k); });
    // editingFinished comes on Return as well as on loss of focus, so these handlers also run
    // while the box keeps the focus. The index is captured by value, since the loop variable is
    // gone by the time a signal arrives.
    connect(txbFile[k], &QLineEdit::editingFinished, this, [this, k] { FileBoxLostFocus(k); });
    connect(txbFileFilepathSpecifications[k], &QLineEdit::editingFinished, this,
            [this, k] { PatternBoxLostFocus(k); });
  }
  connect(chkDisableOutputToFile, &QCheckBox::clicked, this, [this] { DisableOutputToFileClicked(); });
  connect(cmdFolder, &QPushButton::clicked, this, [this] { FolderClicked(); });
  connect(txbFolder, &QLineEdit::editingFinished, this, [this] { FolderBoxLostFocus(); });
  connect(cmdClearFolder, &QPushButton::clicked, this, [this] {
    txbFolder->clear();
    // clear() emits no editingFinished, so the record has to be emptied here too.
    model_.txbFolder.clear();
    cmdFolder->setFocus();
  });
  connect(cmdListFiles, &QPushButton::clicked, this, [this] { ListFilesClicked(); });

  for (int k = 0; k < 2; ++k)
    connect(cboPhraseLength[k], qOverload<int>(&QComboBox::activated), this, [this] {
      // The choice isn't stored here; ReadControls takes it from the list. activated comes from
      // the user's choice and not from ShowModel, so restoring settings doesn't move the focus.
      if (cmdCountPhrases->isVisible() && cmdCountPhrases->isEnabled()) cmdCountPhrases->setFocus();
    });
  connect(cboMinimumFrequency, qOverload<int>(&QComboBox::activated), this, [this] {
    if (cboMinimumFrequency->isVisible() && cboMinimumFrequency->isEnabled()) cmdCountPhrases->setFocus();
  });
  for (int k = 0; k < 4; ++k)
    connect(optIgnoreMode[k], &QRadioButton::clicked, this, [this, k] { IgnoreModeClicked(k + 1); });

  connect(txbFilterWords, &QLineEdit::editingFinished, this, [this] { FilterLostFocus(); });
  // textEdited reports typing only, so text put in by ShowModel doesn't enable the button.
  connect(txbFilterWords, &QLineEdit::textEdited, this, [this] { cmdClear->setEnabled(true); });
  // Return emits both returnPressed and editingFinished, so one key press runs this handler and
  // FilterLostFocus.
  connect(txbFilterWords, &QLineEdit::returnPressed, this, [this] { FilterResultsClicked(); });
  connect(cmdFilterResults, &QPushButton::clicked, this, [this] { FilterResultsClicked(); });
  connect(cmdClear, &QPushButton::clicked, this, [this] { ClearFilterClicked(); });
  // Choosing a filter mode only updates the record; the list shown isn't filtered again by this
  // click.
  for (QRadioButton* button : {optIncludeAllWords, optIncludeAllWordsInSameOrder, optIncludeAllWordsAsSubphrase})
    connect(button, &QRadioButton::clicked, this, [this] { ReadControls(); });

  // Unlike clicked, currentIndexChanged is also emitted when the program sets the index. ShowModel
  // does so with blnRestoring_ set, which tells such a change from the user's.
  connect(cboDisplayFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { DisplayControlChanged(true); });
  connect(cboWordOrder, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { DisplayControlChanged(true); });
  connect(chkDisplayRelativeFrequency, &QCheckBox::clicked, this, [this] { DisplayControlChanged(false); });
  connect(chkSortByNumberOfFiles, &QCheckBox::clicked, this, [this] { SortByNumberOfFilesClicked(); });
  connect(chkFileList, &QCheckBox::clicked, this, [this] { FileListClicked(); });

  connect(cmdClearOutput, &QPushButton::clicked, this, [this] { ClearOutputClicked(); });
  connect(cmdCopyOutput, &QPushButton::clicked, this, [this] { CopyOutputToClipboard(); });
  connect(cmdCountPhrases, &QPushButton::clicked, this, [this] { CountPhrasesClicked(); });
  connect(cmdConcordance, &QPushButton::clicked, this, [this] { ConcordanceClicked(); });
  connect(cmdCharts, &QPushButton::clicked, this, [this] { ChartsClicked(); });
  connect(cmdExplain, &QPushButton::clicked, this, [this] { ExplainClicked(); });
  connect(cmdCompareReference, &QPushButton::clicked, this, [this] { CompareReferenceClicked(); });
  connect(chkShowAbsorbed, &QCheckBox::clicked, this, [this] { ShowAbsorbedClicked(); });
  connect(cmdMemoryLimit, &QPushButton::clicked, this, [this] { MemoryLimitClicked(); });
  connect(cmdSetParameters, &QPushButton::clicked, this, [this] {
    // settingsWindow_ is still null while the handlers are wired; the lambda reads it at the
    // click, when the constructor has long set it.
    settingsWindow_->Open();
  });
  connect(cmdSaveState, &QPushButton::clicked, this, [this] { SaveStateClicked(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { HelpClicked(); });
  // Quitting goes through close(), here and for Ctrl+Q, so closeEvent decides just as for the
  // window's own close button.
  connect(cmdQuit, &QPushButton::clicked, this, [this] { close(); });

  // Ctrl+Q quits; Escape during a count asks whether to stop it.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setObjectName(QStringLiteral("shortcutQuit"));
  connect(quit, &QShortcut::activated, this, [this] { close(); });
  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  stop->setObjectName(QStringLiteral("shortcutStop"));
  connect(stop, &QShortcut::activated, this, [this] {
    if (Counting()) AskReallyStop();
  });

  // F1 on the buttons that name it, a click on the manual link, the output
  // box's mouse clicks and Ctrl+C.
  for (QWidget* widget : {static_cast<QWidget*>(cmdHelp), static_cast<QWidget*>(cmdFile[0]),
                          static_cast<QWidget*>(cmdFile[1]), static_cast<QWidget*>(cmdCountPhrases)})
    widget->installEventFilter(this);
  lblOnlineDocumentation->installEventFilter(this);
  // A text box's mouse events go to its viewport and its key events to the box itself, so both
  // need the filter.
  txbOutput->viewport()->installEventFilter(this);
  txbOutput->installEventFilter(this);
  for (QWidget* box : {static_cast<QWidget*>(txbFileFilepathSpecifications[0]),
                       static_cast<QWidget*>(txbFileFilepathSpecifications[1])})
    box->installEventFilter(this);
}

// Returning true ends the event here and the control never sees it; falling through to the last
// line lets it go on. Each cast is made only after the event type has been checked.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      (watched == cmdHelp || watched == cmdFile[0] || watched == cmdFile[1] || watched == cmdCountPhrases)) {
    HelpClicked();
    return true;
  }
  if (watched == lblOnlineDocumentation && event->type() == QEvent::MouseButtonRelease) {
    LaunchWebPage(this, OnlineManualAddress());
    return true;
  }
  if (watched == txbOutput->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // While files are only being listed, a left click in the box brings up the prompt to continue
    // instead of placing the caret.
    if (session_->sources.walk.blnListingFilesOnly && mouse->button() == Qt::LeftButton) {
      Message(T("Click on 'OK' to continue."), T("Listing files to be scanned"), MessageIcon::kNone);
      return true;
    }
    if (mouse->button() == Qt::RightButton && optOnClipboard->isChecked() && !Counting()) {
      Message(T("To count phrases on the clipboard click on 'Count ...'"), T("Text on clipboard"),
              MessageIcon::kNone);
      return true;
    }
  }
  // A double click on a phrase's line opens its concordance; elsewhere it
  // selects a word, as in any text box.
  if (watched == txbOutput->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The event's position is already in the viewport's coordinates, which cursorForPosition
    // expects. When no concordance is opened, the event goes on to the box.
    if (mouse->button() == Qt::LeftButton && OpenConcordanceAt(txbOutput->cursorForPosition(mouse->position().toPoint())))
      return true;
  }
  if (watched == txbOutput && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    // Takes the place of the box's built-in copy, so the shortcut does the same as the copy
    // button.
    CopyOutputToClipboard();
    return true;
  }
  // Enter in a pattern box does what leaving it does, and is discarded.
  if (event->type() == QEvent::KeyPress &&
      (watched == txbFileFilepathSpecifications[0] || watched == txbFileFilepathSpecifications[1])) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The consumed key never reaches the box, so no editingFinished follows from it; leaving the
      // box later runs the same handler again.
      PatternBoxLostFocus(watched == txbFileFilepathSpecifications[0] ? 0 : 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}


void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

}  // namespace quenlark::app
