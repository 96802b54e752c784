/*
 * Drives a MainWindow the way a user would: queue the answers for the next dialogs, click or
 * select, then read back the output box and the recorded messages. Queues and records belong to
 * the services, not to a window, so they carry over from one window to the next until
 * ResetDialogScripts empties them. RealInputBoxes is the exception: while it lives, text input
 * boxes really open and a timer answers them.
 */
#include "app/support/main_window_driver.h"

#include <QApplication>
#include <QInputDialog>
#include <QTextBlock>
#include <QTest>
#include <QThread>

#include "app/file_dialog_service.h"
#include "app/qt_text.h"
#include "app/text_input_service.h"
#include "base/message_catalogue.h"
#include "support/test_paths.h"

namespace quenlark::app::testing {

std::unique_ptr<MainWindow> StartMainWindow(bool commonWords) {
  auto window = std::make_unique<MainWindow>(quenlark::testing::DataDir());
  // Queued before StartUp, so that a question asked while starting already finds its answer.
  MessageService::SetNextAnswers({commonWords ? Answer::kYes : Answer::kNo});
  if (!window->StartUp()) return nullptr;
  if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
  // Drops the messages of the start, so that CountShown and LastShown report only what the test
  // itself causes.
  MessageService::ClearShown();
  return window;
}

void ResetDialogScripts() {
  MessageService::ClearNextAnswers();
  MessageService::ClearShown();
  MessageService::OnShown() = nullptr;
  FileDialogService::ClearNextPaths();
  FileDialogService::ClearTitlesShown();
  TextInputService::ClearNextTexts();
  TextInputService::ClearPromptsShown();
}

QString OutputText(const QWidget& window) {
  auto* box = Control<QPlainTextEdit>(window, "txbOutput");
  return box ? box->toPlainText() : QString();
}

void ClickCount(QWidget& window) {
  QTest::mouseClick(Control<QPushButton>(window, "cmdCountPhrases"), Qt::LeftButton);
}

std::unique_ptr<MainWindow> StartAndCountFile(const QString& path) {
  auto window = StartMainWindow();
  if (!window) return nullptr;
  ChooseInDialog(*window, "cmdFile_0", path);
  ClickCount(*window);
  return window;
}

void ChooseListEntry(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is emitted by hand
  // to reach slots tied to it.
  emit list->activated(index);
}

void ChooseInDialog(QWidget& window, const char* button, const QString& path) {
  // Must come before the click, since the button's handler runs inside mouseClick.
  FileDialogService::SetNextPaths({FromQString(path)});
  QTest::mouseClick(Control<QPushButton>(window, button), Qt::LeftButton);
}

bool PutCaretOnOutputLine(QWidget& window, const QString& text) {
  auto* box = Control<QPlainTextEdit>(window, "txbOutput");
  for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
    const int at = block.text().indexOf(text);
    if (at < 0) continue;
    QTextCursor cursor(block);
    // Lands just after the first character of the first match: a block starting at 40 with the
    // text at 5 gives 46.
    cursor.setPosition(block.position() + at + 1);
    box->setTextCursor(cursor);
    // Scrolls the line into view; DoubleClickOutputLine then takes its click point from
    // cursorRect, which is relative to the viewport.
    box->ensureCursorVisible();
    return true;
  }
  return false;
}

void DoubleClickAt(QWidget* widget, QPoint point) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, point);
  QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
}

bool DoubleClickOutputLine(QWidget& window, const QString& text) {
  if (!PutCaretOnOutputLine(window, text)) return false;
  auto* box = Control<QPlainTextEdit>(window, "txbOutput");
  DoubleClickAt(box->viewport(), box->cursorRect().center());
  return true;
}

int CountShown(const QString& title) {
  int n = 0;
  for (const MessageService::Shown& shown : MessageService::AllShown())
    if (ToQString(shown.title) == title) ++n;
  return n;
}

MessageService::Shown LastShown(const QString& title) {
  const auto& all = MessageService::AllShown();
  // Searches from the newest message back; with no match, an empty Shown is returned.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (ToQString(it->title) == title) return *it;
  return {};
}

QString ShownTitles() {
  QStringList titles;
  for (const MessageService::Shown& shown : MessageService::AllShown()) titles << ToQString(shown.title);
  return titles.join(QStringLiteral(" | "));
}

QStringList UnnamedControls(const QWidget& window) {
  QStringList unnamed;
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // The parts Qt makes inside its controls have no names, or names of Qt's.
    if (control->objectName().isEmpty() || control->objectName().startsWith(QStringLiteral("qt_"))) continue;
    if (auto* label = qobject_cast<QLabel*>(control); label && label->text().endsWith(QLatin1Char(':'))) {
      // A label "File:" passes only if its buddy's accessible name is exactly "File".
      if (!label->buddy() || label->buddy()->accessibleName() + QLatin1Char(':') != label->text())
        unnamed << control->objectName();
      continue;
    }
    const auto* button = qobject_cast<QAbstractButton*>(control);
    // A button's own text can stand in for an accessible name.
    if (control->accessibleName().isEmpty() && !(button && !button->text().isEmpty())) unnamed << control->objectName();
  }
  return unnamed;
}

QString CatalogueText(int number) {
  // Loaded on the first call and kept for later ones.
  static const MessageCatalogue catalogue = [] {
    MessageCatalogue loaded;
    loaded.Load(quenlark::testing::DataDir() / kProgramTextFileName);
    return loaded;
  }();
  return ToDisplayText(catalogue.Get(number));
}

RealInputBoxes::RealInputBoxes(std::function<void()> beforeOk) : beforeOk_(std::move(beforeOk)) {
  TextInputService::SetScripted(false);
  poll_.setInterval(5);
  // A modal box runs its own event loop, in which this timer still fires, so the box can be
  // answered while the code that opened it waits.
  connect(&poll_, &QTimer::timeout, this, [this] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    title = box->windowTitle();
    label = box->labelText();
    text = box->textValue();
    onWindowThread = box->thread() == QThread::currentThread();
    parent = box->parentWidget();
    // Runs with the box still open but after its values were copied, so changes made here do not
    // show in the recorded fields.
    if (beforeOk_) beforeOk_();
    ++answered;
    box->accept();
  });
  poll_.start();
}

// Restores the scripted mode, so that later tests open no real box.
RealInputBoxes::~RealInputBoxes() { TextInputService::SetScripted(true); }

}  // namespace quenlark::app::testing
