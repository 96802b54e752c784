// The concordance window, frmConcordance: every place where one listed
// phrase occurs in the source of the last count, one line each (the left
// context aligned against the phrase, the phrase highlighted, the right
// context, the file and the line), sorted by the words around the phrase,
// narrowed to one file, copied or saved as tab-separated text; under the
// lines the phrase's dispersion plot, saved as PNG or SVG. "Explain" opens
// the main window's explanation of the phrase.
//
// Finding the occurrences and sorting many lines run on the window's own
// worker thread over a copy of the counted source, so that neither this
// window nor the main window ever waits for them; the window shows
// "Finding ..." meanwhile, and a stop or a close ends the search at once.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/concordance.h"
#include "analysis/dispersion.h"
#include "analysis/phrase_occurrences.h"

class QComboBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;

namespace quenlark::app {

class ConcordanceModel;
class PlotView;
class WindowWorker;
class WorkerFrontEnd;

class ConcordanceWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own over `mainWindow`, which closes and destroys it.
  explicit ConcordanceWindow(QWidget* mainWindow);
  // Stops a running search and waits for the worker.
  ~ConcordanceWindow() override;

  // Finds and shows the occurrences of `phrase` in `source` (the counted
  // source of the last count); a search still running for another phrase
  // is stopped first, and its results are never shown.
  void ShowPhrase(const CountedSource& source, const Text& phrase);

  // While true the window shows "Finding ..." and its list, copy and save
  // controls wait for the result.
  bool Finding() const { return finding_; }
  // Ends a running search; what it found so far is shown as partial.
  void StopFinding();

  const Text& phrase() const { return phrase_; }

  // "Explain" hands the window's phrase to `explain` (the main window's
  // explain window); it can be clicked while `enabled`, that is while the
  // main window's results are those the phrase was found in.
  void SetExplain(std::function<void(const Text&)> explain);
  void SetExplainEnabled(bool enabled);
  // What the last search found (null before its result is shown).
  const PhraseOccurrences* occurrences() const { return found_.get(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Found;
  void CreateControls();
  void ShowFound(uint64_t request, const std::shared_ptr<const Found>& found);
  void ShowSorted(uint64_t request, std::vector<size_t> lines);
  void FillFileList();
  void ListControlsChanged();
  void SetBusy(bool busy, const QString& status);
  QString StatusText() const;
  void UpdatePlot();
  void FitPlotPane();
  void CopyClicked();
  void SaveClicked();
  void SavePlotClicked();
  void LineActivated(const QModelIndex& index);

  // Each search or sort asked for has a number; a result is shown only when
  // no later one was asked for.
  uint64_t request_ = 0;
  bool finding_ = false;
  Text phrase_;
  bool sourceIsFolder_ = false;
  Text folder_;  // the counted folder, which the file names are shown under
  std::shared_ptr<WorkerFrontEnd> search_;  // the running search's stop flag
  std::shared_ptr<const PhraseOccurrences> found_;
  Dispersion dispersion_;
  std::vector<QString> fileNames_;
  std::function<void(const Text&)> explain_;
  bool explainEnabled_ = false;

  ConcordanceModel* model_ = nullptr;
  QLabel* lblConcordanceStatus = nullptr;
  QPushButton* cmdStopFinding = nullptr;
  QLabel* lblConcordanceOrder = nullptr;
  QComboBox* cboConcordanceOrder = nullptr;
  QLabel* lblConcordanceFile = nullptr;
  QComboBox* cboConcordanceFile = nullptr;
  QSplitter* splConcordance = nullptr;
  QTableView* lvwConcordance = nullptr;
  QScrollArea* scrDispersionPlot = nullptr;
  PlotView* picDispersionPlot = nullptr;
  QPushButton* cmdCopyConcordance = nullptr;
  QLabel* lblConcordanceEncoding = nullptr;
  QComboBox* cboConcordanceEncoding = nullptr;
  QPushButton* cmdSaveConcordance = nullptr;
  QPushButton* cmdSavePlot = nullptr;
  QPushButton* cmdExplainConcordance = nullptr;
  QPushButton* cmdCloseConcordance = nullptr;

  // Last, so that it is destroyed (and its thread joined) first.
  std::unique_ptr<WindowWorker> worker_;
};

}  // namespace quenlark::app
