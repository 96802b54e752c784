// The window "Key phrases", frmKeyPhrases: the listed phrases of the last
// count ranked by keyness against a reference (a file or a folder) counted
// with the same settings — G2 for significance, Log Ratio for effect size,
// positive for phrases more frequent in the target, negative for less —
// with the words each side counted, in a table sorted by any column,
// narrowed by a G2 threshold and a minimum frequency, and saved as
// tab-separated text.
//
// Counting the reference takes seconds on a large corpus: it runs on the
// window's own worker thread, so that neither this window nor the main
// window waits for it; the window shows "Counting the reference ..." and a
// Stop button meanwhile. The reference is counted once: the thresholds
// narrow the ranking of every listed phrase, which the window keeps.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "analysis/keyness.h"
#include "analysis/phrase_occurrences.h"
#include "engine/count_engine.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace quenlark::app {

class KeyPhrasesModel;
class WindowWorker;
class WorkerFrontEnd;

class KeyPhrasesWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own over `mainWindow`, which closes and destroys it.
  // `targetOf` gives the finished count whose listed phrases are ranked,
  // or null while the main window's own work holds it.
  KeyPhrasesWindow(QWidget* mainWindow, std::function<const CountEngine*()> targetOf);
  // Stops a running count of the reference and waits for the worker.
  ~KeyPhrasesWindow() override;

  // Counts `reference` (the last count's source with the reference in its
  // boxes) and ranks the target's listed phrases against it; `name` is the
  // reference's path as the window names it. A comparison still running is
  // stopped first, and its result is never shown.
  void Compare(std::shared_ptr<const CountedSource> reference, const Text& name);

  // While true the window shows "Counting the reference ..." and a Stop
  // button.
  bool Comparing() const { return comparing_; }
  void StopComparing();

  // The main window is about to change the count a comparison reads: a
  // running one is stopped and waited for; Resume starts it again once the
  // main window's work has ended.
  void HoldForMainWindow();
  void ResumeAfterMainWindow();

  // The key phrases the table lists: those reaching the thresholds, by G2
  // from the highest.
  const KeyPhraseList& shown() const { return shown_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void Start();
  void ShowRanked(uint64_t request, const std::shared_ptr<const KeyPhraseList>& ranked, bool stopped);
  void ApplyClicked();
  bool ReadThresholds(KeynessSettings& settings);
  void ShowThresholded(const KeynessSettings& settings);
  void SaveClicked();
  void SetBusy(bool busy, const QString& status);

  std::function<const CountEngine*()> targetOf_;
  uint64_t request_ = 0;
  bool comparing_ = false;
  bool held_ = false;
  std::shared_ptr<const CountedSource> reference_;
  Text referenceName_;
  std::shared_ptr<WorkerFrontEnd> search_;  // the running count's stop flag
  // Every listed phrase ranked (a threshold of 0), and what the thresholds
  // leave of it.
  std::shared_ptr<const KeyPhraseList> ranked_;
  KeyPhraseList shown_;

  KeyPhrasesModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  QLabel* lblKeyPhrasesWords = nullptr;
  QLabel* lblKeyPhrasesStatus = nullptr;
  QPushButton* cmdStopComparing = nullptr;
  QTableView* lvwKeyPhrases = nullptr;
  QLabel* lblKeynessThreshold = nullptr;
  QLineEdit* txbKeynessThreshold = nullptr;
  QLabel* lblKeynessMinFreq = nullptr;
  QLineEdit* txbKeynessMinFreq = nullptr;
  QPushButton* cmdApplyKeyness = nullptr;
  QLabel* lblKeyPhrasesEncoding = nullptr;
  QComboBox* cboKeyPhrasesEncoding = nullptr;
  QPushButton* cmdSaveKeyPhrases = nullptr;
  QPushButton* cmdCloseKeyPhrases = nullptr;

  // Last, so that it is destroyed (and its thread joined) first.
  std::unique_ptr<WindowWorker> worker_;
};

}  // namespace quenlark::app
