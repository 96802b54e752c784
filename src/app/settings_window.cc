// The settings window's wiring: its load and opening, the record behind
// the controls, the check boxes with the confirmation of re-reading, "Check
// all" / "Clear all", "Restore defaults", "Hide settings" and "Quit".
#include "app/settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>

#include "app/load_remove_window.h"
#include "app/message_service.h"
#include "app/qt_front_end.h"
#include "app/qt_text.h"
#include "app/twips.h"
#include "count/count_session.h"
#include "engine/character_rules.h"
#include "engine/comment_markers.h"
#include "settings/settings_model.h"
#include "wordlists/extra_words.h"

namespace quenlark::app {
namespace {

// The design position of the window beside the main window, in twips.
constexpr int kBelowInputFileBox = 1000;
constexpr int kRightOfSettingsButton = 300;

// The sizes the two word-size lists offer.
constexpr int kFirstShortWordSize = 2;
constexpr int kLastShortWordSize = 20;
constexpr int kFirstLongWordSize = 20;
constexpr int kLastLongWordSize = 80;
constexpr int kLongWordSizeStep = 10;

}  // namespace

SettingsWindow::SettingsWindow(SettingsWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
  setObjectName(QStringLiteral("frmParams"));
  CreateControls();
  PlaceAll();
  frmLoadRemove_ = new LoadRemoveWindow(this);
  WireHandlers();
  WireWordsHandlers();
}

SettingsWindow::~SettingsWindow() {
  // The boxes lose the focus as the window goes; their handlers must not
  // run on a main window that is going too.
  for (QWidget* child : findChildren<QWidget*>()) child->blockSignals(true);
  txbWordsToIgnoreOrCount->removeEventFilter(this);
}

bool SettingsWindow::StartUpCompleted() { return host_.session().engine.state.blnStartUpCompleted; }

void SettingsWindow::Load() {
  FlagGuard restoring(blnRestoring_);
  setWindowTitle(ToQString(host_.session().catalogue().Get(91)));
  if (QWidget* main = host_.mainWindow()) setWindowIcon(main->windowIcon());
  lblState->clear();
  txbStateFile->clear();
  txbStateFile->setVisible(false);
  chk[kTerminateAtDoubleQuote]->setText(tr("end double quote \"") + QStringLiteral(" \u201D \u00BB"));
  SetFonts();

  // Filling a list selects its first entry; the record keeps its values,
  // which ShowModel then selects.
  {
    const QSignalBlocker blockShort(cboShortWordSize);
    const QSignalBlocker blockLong(cboLongWordSize);
    const QSignalBlocker blockLanguages(cboCommonWordsLanguages);
    cboShortWordSize->clear();
    for (int n = kFirstShortWordSize; n <= kLastShortWordSize; ++n) cboShortWordSize->addItem(QString::number(n));
    cboLongWordSize->clear();
    for (int n = kFirstLongWordSize; n <= kLastLongWordSize; n += kLongWordSizeStep)
      cboLongWordSize->addItem(QString::number(n));
    cboCommonWordsLanguages->clear();
    for (int k = 0; k < kNumLanguageEntries; ++k) cboCommonWordsLanguages->addItem(ToQString(LanguageCaption(k)));
  }
  ShowModel();
}

void SettingsWindow::Open() {
  QWidget* main = host_.mainWindow();
  QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  QSize size = frameGeometry().size();
  QPoint place;
  if (!main || main->isMinimized() || main->isMaximized()) {
    place = available.center() - QPoint(size.width() / 2, size.height() / 2);
  } else {
    QPoint corner = main->frameGeometry().topLeft();
    place = QPoint(corner.x() + TwipsToPixels(host_.SettingsButtonWidthTwips() + kRightOfSettingsButton, this),
                   corner.y() + TwipsToPixels(host_.InputFileBoxTopTwips() + kBelowInputFileBox, this));
  }
  // Never off the screen, so that the window can always be reached.
  place.setX(std::clamp(place.x(), available.left(), std::max(available.left(), available.right() - size.width())));
  place.setY(std::clamp(place.y(), available.top(), std::max(available.top(), available.bottom() - size.height())));
  move(place);
  show();
  raise();
  activateWindow();
  FocusButton(cmdClose);
}

void SettingsWindow::FocusButton(QPushButton* button) {
  if (button->isVisible() && button->isEnabled()) button->setFocus();
}

void SettingsWindow::ShowModel() {
  FlagGuard restoring(blnRestoring_);
  const SettingsModel& m = host_.model();
  for (int k = 0; k < kBoxCount; ++k) chk[k]->setChecked(ModelField(static_cast<Box>(k)));
  cboShortWordSize->setCurrentIndex(m.count.intShortWordSize - kFirstShortWordSize);
  cboLongWordSize->setCurrentIndex((m.count.intLongWordSize - kFirstLongWordSize) / kLongWordSizeStep);
  QString extraWords = ToQString(m.txbWordsToIgnoreOrCount);
  if (txbWordsToIgnoreOrCount->text() != extraWords) txbWordsToIgnoreOrCount->setText(extraWords);
  ShowWordsToIgnore(blnRestoring_, blnAddingWordsFile_);
}

void SettingsWindow::EnableDisableControls(bool on) {
  for (QWidget* widget : std::initializer_list<QWidget*>{
           fraAllowWords, fraIgnoreWords, fraPhraseEnds, fraIgnoreTheseWords, fraProgramOptions,
           cmdSetOrClearCheckboxes[0], cmdSetOrClearCheckboxes[1], cmdRestoreDefaults, cmdSaveLoadState[1],
           cmdInitialize})
    widget->setEnabled(on);
}

// --- Handlers ----------------------------------------------------------------

void SettingsWindow::WireHandlers() {
  // Every change of a control goes into the record first, whoever made it,
  // so that the handlers below and the count read what the window shows.
  for (int k = 0; k < kBoxCount; ++k) {
    const Box box = static_cast<Box>(k);
    connect(chk[k], &QCheckBox::toggled, this, [this, box](bool on) { ModelField(box) = on; });
  }
  connect(cboShortWordSize, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (index >= 0) host_.model().count.intShortWordSize = static_cast<int16_t>(kFirstShortWordSize + index);
  });
  connect(cboLongWordSize, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (index >= 0)
      host_.model().count.intLongWordSize = static_cast<int16_t>(kFirstLongWordSize + index * kLongWordSizeStep);
  });
  connect(txbWordsToIgnoreOrCount, &QLineEdit::textChanged, this,
          [this](const QString& text) { host_.model().txbWordsToIgnoreOrCount = FromQString(text); });

  // The check-box family: the case box and the twelve "Allow 'words' with"
  // boxes. Qt signals the program's own changes too (Check all, a box
  // turned back); the family's guard tells them apart.
  for (int k = kAllowHyphens; k <= kCaseSignificant; ++k) {
    const Box box = static_cast<Box>(k);
    connect(chk[k], &QCheckBox::toggled, this, [this, box] { CheckBoxFamilyClicked(box); });
  }

  connect(cmdSetOrClearCheckboxes[1], &QPushButton::clicked, this, [this] { SetOrClearCheckboxes(true); });
  connect(cmdSetOrClearCheckboxes[0], &QPushButton::clicked, this, [this] { SetOrClearCheckboxes(false); });
  connect(cmdRestoreDefaults, &QPushButton::clicked, this, [this] { RestoreDefaultsClicked(); });
  connect(cmdSaveState, &QPushButton::clicked, this, [this] { SaveStateClicked(); });
  connect(cmdSaveLoadState[0], &QPushButton::clicked, this, [this] { SaveSettingsToFileClicked(); });
  connect(cmdSaveLoadState[1], &QPushButton::clicked, this, [this] { LoadSettingsFromFileClicked(); });
  connect(cmdInitialize, &QPushButton::clicked, this, [this] { InitializeClicked(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { CloseClicked(); });
  connect(cmdQuit, &QPushButton::clicked, this, [this] { QuitClicked(); });

  // Escape is "Hide settings".
  auto* hide = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(hide, &QShortcut::activated, this, [this] { CloseClicked(); });

  txbWordsToIgnoreOrCount->installEventFilter(this);
}

void SettingsWindow::CheckBoxFamilyClicked(Box box) {
  if (!StartUpCompleted() || blnRestoring_) return;
  if (host_.session().engine.state.blnWordsGot && !ConfirmRereading()) {
    FlagGuard restoring(blnRestoring_);
    chk[box]->setChecked(!chk[box]->isChecked());
  }
  // The case box and the backslash box leave the extra words' characters
  // as allowed as they were.
  if (box != kCaseSignificant && box != kAllowBackslashes) CheckExtraWordsCharacters();
}

bool SettingsWindow::ConfirmRereading() {
  const char* source = "clipboard";
  switch (host_.model().source) {
    case TextSource::kSingleFile: source = "file"; break;
    case TextSource::kFolder: source = "files"; break;
    case TextSource::kClipboard: break;
  }
  Answer answer = MessageService::Ask(this, T("Changing this entails reading the ") + T(source) + T(" anew.  Is this OK?"),
                                      Text(), QuestionButtons::kYesNo, Answer::kYes, MessageIcon::kQuestion);
  if (answer != Answer::kYes) return false;
  host_.session().engine.state.blnWordsGot = false;
  return true;
}

// CheckAllowedExtraChars against the boxes as they now stand; quiet while
// the program sets the boxes itself.
void SettingsWindow::CheckExtraWordsCharacters() {
  if (!StartUpCompleted() || blnRestoring_ || blnSettingAllCheckboxes_) return;
  const SettingsModel& m = host_.model();
  if (m.txbWordsToIgnoreOrCount.empty()) return;
  CheckAllowedExtraChars(m.txbWordsToIgnoreOrCount, BuildAllowedExtraChars(m.count), host_.frontEnd());
}

void SettingsWindow::SetOrClearCheckboxes(bool tick) {
  if (!StartUpCompleted()) return;
  FlagGuard settingAll(blnSettingAllCheckboxes_);
  for (QCheckBox* box : chk) box->setChecked(tick);
}

void SettingsWindow::SetDefaultValues() {
  RunState& state = host_.session().engine.state;
  state.blnWordsGot = false;
  FlagGuard restoring(blnRestoring_);
  quenlark::SetDefaultValues(host_.model());
  SetCommentMarkers(state, T("None"));
  ShowModel();
  host_.SelectSingleFileSource();
}

void SettingsWindow::RestoreDefaultsClicked() {
  if (!StartUpCompleted()) return;
  SetDefaultValues();
  FocusButton(cmdClose);
}

void SettingsWindow::CloseClicked() {
  hide();
  host_.SetTheFocus();
}

void SettingsWindow::QuitClicked() {
  if (MessageService::Ask(this, T("Really quit?"), T("Quit"), QuestionButtons::kYesNo, Answer::kYes,
                          MessageIcon::kQuestion) == Answer::kYes)
    host_.QuitCommand();
}

// Enter in the extra-words box, and the box losing the focus, make the
// typed words the extra words to ignore. A context menu or the box's own
// message taking the focus for a moment is no loss of the focus.
bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
  // A main window that is going blocks its controls' signals first; the box
  // then reaches a session that may be gone, so it is left alone too.
  if (watched == txbWordsToIgnoreOrCount && !txbWordsToIgnoreOrCount->signalsBlocked()) {
    if (event->type() == QEvent::KeyPress) {
      int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ExtraWordsLostFocus();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) ExtraWordsLostFocus();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quenlark::app
