// The dispersion plot of one phrase: a title with the phrase, its
// occurrences and its DP figure, then one strip per part of the source (a
// file of a folder, or the whole of one text) with a tick at each
// occurrence's relative place. Painted with QPainter alone, for the
// concordance window, the command line's --plot and the saved files.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

#include "analysis/dispersion.h"

namespace quenlark {

// Where the plot's pieces go in the area it is painted in. Strips have a
// fixed height, so a long folder makes a tall plot (which a window scrolls)
// rather than strips too thin to read.
struct DispersionPlotLayout {
  QRectF title;                // the phrase, and under it its figures
  std::vector<QRectF> labels;  // per part: its file name and its rate
  // Per part: the span its positions map onto, 0 at the left edge and 1 at
  // the right; a tick stands on the position's column.
  std::vector<QRectF> strips;
  QRectF scale;  // the percentages under the strips
};

DispersionPlotLayout LayOutDispersionPlot(const QRectF& area, const Dispersion& dispersion);

// The size of a plot of that width that shows every strip in full.
QSize DispersionPlotSize(const Dispersion& dispersion, int width);

// The width of saved plots and of the command line's.
inline constexpr int kDispersionPlotWidth = 900;

void PaintDispersionPlot(QPainter& painter, const QRectF& area, const Dispersion& dispersion);

// Saves the plot, kDispersionPlotWidth wide and as tall as its strips need,
// as PNG or SVG by the extension of `path` (see SavePlotFile); false with a
// message in `error` when it cannot.
bool SaveDispersionPlot(const Dispersion& dispersion, const QString& path, QString& error);

}  // namespace quenlark
