// Everything the core needs from a front end (the desktop window, the
// command line, or a test's scripted stand-in) goes through this interface.
// The core owns the state it shows (the output box, the status labels); the
// front end only displays it and answers questions.
#pragma once

#include <string>

#include "base/text.h"

namespace quenlark {

enum class MessageIcon { kNone, kInformation, kExclamation, kCritical, kQuestion };

// The buttons of a question, and its answers.
enum class QuestionButtons { kYesNo, kYesNoCancel, kOkCancel };
enum class Answer { kYes, kNo, kCancel, kOk };

// The status labels of the main window that the core writes to.
enum class StatusLabel {
  kNumberOfWords,          // lblNumberOfWords
  kNumWordsExcluded,       // lblNumWordsExcluded
  kNumOccurrences,         // lblNumOccurrences (folder progress bar)
  kTotalNumOccurrences,    // lblTotalNumOccurrences (file progress bar)
  kTimeElapsed,            // lblTimeElapsed
  kState,                  // lblState
  kTwirler,                // lblTwirler
  kFile,                   // lblFile
  kFilesize,               // lblFilesize
  kXmlSize,                // lblXMLsize
  kWordsToIgnoreNotice,    // lblWordsToIgnoreNotice (settings window)
};
inline constexpr int kStatusLabelCount = 11;

enum class LabelAlignment { kLeft, kRight, kCenter };

// What one status label shows. The progress bars switch a label to a
// fixed-pitch font and back.
struct LabelState {
  Text caption;
  bool visible = false;
  std::string fontName = "Arial";
  int fontSize = 10;
  bool bold = false;
  LabelAlignment alignment = LabelAlignment::kLeft;
  bool operator==(const LabelState&) const = default;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // A modal message: text (lines joined with CR LF), title and icon.
  virtual void ShowMessage(const Text& text, const Text& title, MessageIcon icon) = 0;

  // A modal question; returns the button the user chose. `defaultAnswer` is
  // the button that Enter presses.
  virtual Answer Ask(const Text& text, const Text& title, QuestionButtons buttons,
                     Answer defaultAnswer, MessageIcon icon) = 0;

  // Called by the core's long loops after each word, line or file. The
  // desktop front end processes pending events here (at most every 20 to 50
  // ms); afterwards the core tests StopRequested().
  virtual void Yield() = 0;

  // True once the user has confirmed a stop of the running count. The
  // engine polls it after every yield and turns it into RunState::blnStop.
  virtual bool StopRequested() const = 0;

  // The engine has handled the stop (it cleared blnStop at the end of a
  // count or after the stop question); a front end that keeps its own stop
  // flag clears it here.
  virtual void StopHandled() {}

  // True once the front end is closing while work runs: the work it stops
  // is abandoned rather than finished, so that no output file is replaced
  // by part of a list.
  virtual bool Quitting() const { return false; }

  // The label's state has changed and should be shown again.
  virtual void LabelChanged(StatusLabel label, const LabelState& state) = 0;

  // The output box's text has changed (see OutputBox); `repaint` is set
  // where the core asks for an immediate repaint.
  virtual void OutputChanged(bool repaint) = 0;
};

}  // namespace quenlark
