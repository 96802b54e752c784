/*
 * Shows one set of listed frequencies as two charts on two tabs and saves either as a picture. The
 * window owns the data; both views paint from that one member, and saving reads it too, so a saved
 * chart shows the same figures as the screen. ShowCount replaces the data and asks for a repaint.
 */
#include "app/charts_window.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/make_control.h"
#include "app/message_service.h"
#include "app/plot_view.h"
#include "app/qt_text.h"
#include "app/save_target.h"
#include "app/twips.h"

namespace quenlark::app {
namespace {

// The window's first size, in twips: room for a chart at its saved size.
constexpr int kStartWidth = 14400;
constexpr int kStartHeight = 11400;

const Text kSaveTitle = U"Save chart";

}  // namespace

ChartsWindow::ChartsWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  setObjectName(QStringLiteral("frmCharts"));
  // Closing destroys the window, so it has to be created with new, and a plain pointer to it is no
  // longer valid after a close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Charts"));

  tabCharts = MakeControl<QTabWidget>(this, QStringLiteral("tabCharts"));
  tabCharts->setAccessibleName(tr("Charts"));
  tabCharts->addTab(MakePage(ChartKind::kTopPhrases, "picTopPhrasesChart", "cmdSaveTopPhrasesChart", picTopPhrasesChart),
                    tr("Top %1 phrases").arg(kTopPhrasesCharted));
  tabCharts->addTab(
      MakePage(ChartKind::kRankFrequency, "picRankFrequencyChart", "cmdSaveRankFrequencyChart", picRankFrequencyChart),
      tr("Frequency by rank"));
  // The views exist only once MakePage has run, since it sets these pointers through its last
  // parameter.
  picTopPhrasesChart->setAccessibleName(tr("Top %1 phrases chart").arg(kTopPhrasesCharted));
  picRankFrequencyChart->setAccessibleName(tr("Frequency by rank chart"));
  cmdCloseCharts = MakeControl<QPushButton>(this, QStringLiteral("cmdCloseCharts"), tr("Close"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdCloseCharts);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabCharts, 1);
  layout->addLayout(buttons);
  connect(cmdCloseCharts, &QPushButton::clicked, this, [this] { close(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
  resize(TwipsToPixels(kStartWidth, this), TwipsToPixels(kStartHeight, this));
}

// Builds one tab: the chart above, its save button below at the right. `view` is a reference to
// the window's member and is set here. The page starts without a parent and gets one when addTab
// takes it.
QWidget* ChartsWindow::MakePage(ChartKind kind, const char* viewName, const char* buttonName, PlotView*& view) {
  auto* page = new QWidget;
  view = new PlotView(page);
  view->setObjectName(QString::fromLatin1(viewName));
  view->setMinimumSize(kChartSize / 2);
  auto* save = MakeControl<QPushButton>(page, QString::fromLatin1(buttonName), tr("Save chart..."));
  save->setToolTip(tr("Save the chart as a PNG or SVG picture"));
  // The kind is captured by value, so both buttons share SaveClicked and each saves its own chart.
  connect(save, &QPushButton::clicked, this, [this, kind] { SaveClicked(kind); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(view, 1);
  layout->addLayout(buttons);
  // The plot keeps the address of the member, not a copy. ShowCount can therefore assign new data
  // without setting the plots again, but data_ must stay a member that lives as long as the views
  // do.
  const ListedFrequencies* data = &data_;
  view->SetPlot([kind, data](QPainter& painter, const QRectF& area) { PaintChart(kind, painter, area, *data); });
  return page;
}

void ChartsWindow::ShowCount(ListedFrequencies data) {
  data_ = std::move(data);
  picTopPhrasesChart->update();
  picRankFrequencyChart->update();
}

void ChartsWindow::SaveClicked(ChartKind kind) {
  const Text proposed = kind == ChartKind::kTopPhrases ? T("top phrases") : T("frequency by rank");
  const Text path = AskPictureFile(this, kSaveTitle, proposed);
  // An empty path means there is no file to write, so the click ends without a message.
  if (path.empty()) return;
  QString error;
  if (!SaveChart(kind, data_, ToQString(path), error))
    MessageService::Show(this, FromQString(error), kSaveTitle, MessageIcon::kExclamation);
}

}  // namespace quenlark::app
