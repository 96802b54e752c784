// The two charts of a whole count: the top listed phrases as horizontal
// bars, and frequency against rank on log-log axes. Painted with QPainter
// alone, for the charts window and the saved files.
#pragma once

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

#include "analysis/listed_frequencies.h"

namespace quenlark {

enum class ChartKind { kTopPhrases, kRankFrequency };

// The size of a saved chart.
inline constexpr QSize kChartSize(900, 640);

// Where the top phrases chart puts its rows: one per phrase of data.top.
struct TopPhrasesChartLayout {
  QRectF title;
  std::vector<QRectF> labels;  // the phrase, right-aligned against its bar
  // The bar itself, from the common baseline; its length is in proportion
  // to the phrase's frequency, the most frequent phrase shown having the
  // longest. The frequency is written just past its end.
  std::vector<QRectF> bars;
};

TopPhrasesChartLayout LayOutTopPhrasesChart(const QRectF& area, const ListedFrequencies& data);

// Where the rank/frequency chart puts its axes: ranks from 1 to
// 10^rankDecades along x, frequencies from 10^lowDecade to 10^highDecade up
// y, both in whole decades so that every tick can be labelled.
struct RankFrequencyChartLayout {
  QRectF title;
  // Inside the axes. The decades span it less a small inset, so that the
  // lowest frequency's level stands clear of the rank axis.
  QRectF plot;
  int rankDecades = 1;
  int lowDecade = 0;
  int highDecade = 1;
  // The point of a rank and a frequency (both at least 1) in the plot.
  QPointF PointOf(double rank, double frequency) const;
};

RankFrequencyChartLayout LayOutRankFrequencyChart(const QRectF& area, const ListedFrequencies& data);

// Both charts fill `area` with white first; a count that listed nothing
// gives the title and a line that says so.
void PaintTopPhrasesChart(QPainter& painter, const QRectF& area, const ListedFrequencies& data);
void PaintRankFrequencyChart(QPainter& painter, const QRectF& area, const ListedFrequencies& data);
void PaintChart(ChartKind kind, QPainter& painter, const QRectF& area, const ListedFrequencies& data);

// Saves the chart at kChartSize as PNG or SVG by the extension of `path`
// (see SavePlotFile); false with a message in `error` when it cannot.
bool SaveChart(ChartKind kind, const ListedFrequencies& data, const QString& path, QString& error);

}  // namespace quenlark
