// The charts window, frmCharts: the last count's listed phrases as charts,
// on two tabs: the top 25 phrases as bars, and frequency against rank on
// log-log axes; each saved as PNG or SVG. The data is read from the count
// when the window is opened, so it stays as it was while the main window
// goes on.
#pragma once

#include <QWidget>

#include "analysis/listed_frequencies.h"
#include "plots/phrase_charts.h"

class QPushButton;
class QTabWidget;

namespace quenlark::app {

class PlotView;

class ChartsWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of its own over `mainWindow`, which closes and destroys it.
  explicit ChartsWindow(QWidget* mainWindow);

  // Shows the charts of `data`.
  void ShowCount(ListedFrequencies data);
  const ListedFrequencies& data() const { return data_; }

 private:
  QWidget* MakePage(ChartKind kind, const char* viewName, const char* buttonName, PlotView*& view);
  void SaveClicked(ChartKind kind);

  ListedFrequencies data_;
  QTabWidget* tabCharts = nullptr;
  PlotView* picTopPhrasesChart = nullptr;
  PlotView* picRankFrequencyChart = nullptr;
  QPushButton* cmdCloseCharts = nullptr;
};

}  // namespace quenlark::app
