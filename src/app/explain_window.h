// The window "Explain a phrase", frmExplain: what became of a phrase the
// user types in the last count, in plain sentences with figures — listed
// (with its rank), hidden by the filter words, below the minimum
// frequency, dropped as a part of longer listed phrases, or never formed,
// and why. Reached from the main window's "Explain..." with the phrase on
// the output box's caret line, and from the concordance window's "Explain".
//
// An explanation may scan the whole text again: it runs on the window's own
// worker thread, so that neither this window nor the main window waits for
// it. The window shows "Explaining ..." and a Stop button meanwhile.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "analysis/phrase_explanation.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quenlark::app {

class WindowWorker;
class WorkerFrontEnd;

// What an explanation reads, taken from the main window as it starts.
struct ExplainSource {
  const CountEngine* engine = nullptr;  // the finished count, which the main window keeps unchanged meanwhile
  std::shared_ptr<const CountedSource> source;
  Text wordsToIgnoreFile;                      // the count's, to name the line of an entry
  std::shared_ptr<const ResultFilter> filter;  // the list shown was filtered by it; null when not
  FilterMode filterMode = FilterMode::kAllWords;
};

class ExplainWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own over `mainWindow`, which closes and destroys it.
  // `sourceOf` gives what an explanation reads, or nothing while the main
  // window's own work holds the count.
  ExplainWindow(QWidget* mainWindow, std::function<std::optional<ExplainSource>()> sourceOf);
  // Stops a running explanation and waits for the worker.
  ~ExplainWindow() override;

  // Puts `phrase` into the phrase box and explains it; an empty phrase
  // leaves the box as it was, for the user to type one.
  void ShowPhrase(const Text& phrase);
  // Explains the phrase in the box (the Explain button, Enter in the box).
  void ExplainClicked();

  // While true the window shows "Explaining ..." and its Stop button.
  bool Explaining() const { return explaining_; }
  void StopExplaining();

  // The main window is about to change what an explanation reads: a
  // running explanation is stopped and waited for. Resume explains the
  // same phrase again once the main window's work has ended.
  void HoldForMainWindow();
  void ResumeAfterMainWindow();

  // The last explanation shown (null before the first).
  const PhraseExplanation* explanation() const { return shown_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void Start(const Text& phrase);
  void ShowExplanation(uint64_t request, const std::shared_ptr<const PhraseExplanation>& explanation);
  void SetBusy(bool busy);

  std::function<std::optional<ExplainSource>()> sourceOf_;
  // Each explanation asked for has a number; a result is shown only when no
  // later one was asked for.
  uint64_t request_ = 0;
  bool explaining_ = false;
  bool held_ = false;  // stopped for the main window, to be explained again
  Text phrase_;        // the phrase being explained
  std::shared_ptr<WorkerFrontEnd> search_;  // the running explanation's stop flag
  std::shared_ptr<const PhraseExplanation> shown_;

  QLabel* lblExplainPhrase = nullptr;
  QLineEdit* txbExplainPhrase = nullptr;
  QPushButton* cmdExplainPhrase = nullptr;
  QPlainTextEdit* txbExplanation = nullptr;
  QLabel* lblExplainStatus = nullptr;
  QPushButton* cmdStopExplaining = nullptr;
  QPushButton* cmdCloseExplain = nullptr;

  // Last, so that it is destroyed (and its thread joined) first.
  std::unique_ptr<WindowWorker> worker_;
};

}  // namespace quenlark::app
