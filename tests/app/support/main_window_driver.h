// A main window driven as its user drives it: started with the first
// question answered, its controls found by their names, a count started by
// a click on the count button (which returns when the count has ended).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/message_service.h"

namespace quenlark::app::testing {

// A started main window on the build's data folder. The first question
// (load the English common words?) is answered Yes when `commonWords`, so
// that no word is ignored otherwise; that question is then forgotten, so
// that a test sees only what came after it. Null when start-up failed.
std::unique_ptr<MainWindow> StartMainWindow(bool commonWords = false);

// Every scripted answer, recorded message and dialog hook forgotten, so that
// each test starts from a clean script.
void ResetDialogScripts();

// The control of that name, or null.
template <typename W>
W* Control(const QWidget& window, const char* name) {
  return window.findChild<W*>(QString::fromLatin1(name));
}

// What the output box shows.
QString OutputText(const QWidget& window);

// Clicks the count button; returns when the click's count has ended.
void ClickCount(QWidget& window);

// A main window started as at start-up that has counted the file `path`
// with its first settings; null when the window did not start.
std::unique_ptr<MainWindow> StartAndCountFile(const QString& path);

// Picks a list entry as a click in the drop-down list does.
void ChooseListEntry(QComboBox* list, int index);

// Chooses a path in the dialog that the named button opens.
void ChooseInDialog(QWidget& window, const char* button, const QString& path);

// A double click as the window system delivers it: a click, then the
// double click.
void DoubleClickAt(QWidget* widget, QPoint point);

// Puts the caret of the output box into the first line that holds `text`,
// on that text, scrolled into view; false when no line holds it.
bool PutCaretOnOutputLine(QWidget& window, const QString& text);
// Double-clicks that line where the caret would stand, as the user does.
bool DoubleClickOutputLine(QWidget& window, const QString& text);

// How many messages or questions with this title were shown since the last
// ResetDialogScripts.
int CountShown(const QString& title);
// The last message or question with this title; empty when none was shown.
MessageService::Shown LastShown(const QString& title);
// The titles of everything shown, for a failure's description.
QString ShownTitles();

// The controls of `window` that assistive technology could not name: each
// control needs a caption, a label whose text is its accessible name and a
// colon, or an accessible name of its own. Empty when every one is named.
QStringList UnnamedControls(const QWidget& window);

// The catalogue text with that number, as the window shows it.
QString CatalogueText(int number);

// While it lives, the window's text questions are real input boxes, not the
// script's answers: each is answered OK as soon as it is shown, after
// `beforeOk` has run. What the last box showed is kept.
class RealInputBoxes : public QObject {
 public:
  explicit RealInputBoxes(std::function<void()> beforeOk = {});
  ~RealInputBoxes() override;

  int answered = 0;
  QString title, label, text;
  bool onWindowThread = false;
  const QWidget* parent = nullptr;

 private:
  std::function<void()> beforeOk_;
  QTimer poll_;
};

}  // namespace quenlark::app::testing
