/*
 * Turns one count into either of two charts, each with a layout function that places the pieces
 * and a paint function that draws from them. PaintChart and SaveChart choose by kind, and a saved
 * chart's title is built by the same function as its heading. An empty list ends both painters
 * after the heading and a notice, before they touch the parts of the layout that are then not
 * filled in. The rank chart needs byRank in falling order of frequency, with rank r at index r -
 * 1.
 */
#include "plots/phrase_charts.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "plots/plot_file.h"
#include "plots/plot_style.h"

namespace quenlark {
namespace {

constexpr double kMargin = 16;
constexpr double kTitleHeight = 30;
constexpr double kGapAfterTitle = 8;

// Top phrases chart.
constexpr double kMaxRowHeight = 22;
constexpr double kBarShare = 0.7;  // of a row's height; the rest parts the bars
constexpr double kMinLabelWidth = 80;
constexpr double kMaxLabelShare = 0.35;
constexpr double kLabelGap = 8;
constexpr double kValueGap = 4;

// Rank/frequency chart: room left of and under the axes for the numbers
// and the axis names.
constexpr double kLeftAxisRoom = 72;
constexpr double kBottomAxisRoom = 44;
constexpr double kMajorTick = 6;
constexpr double kMinorTick = 3;
constexpr double kPlotInset = 6;
// Rounding room, so that log10(1000) == 2.9999... still makes three decades.
constexpr double kDecadeSlack = 1e-9;

QString Count(int64_t n, const char* one, const char* many) {
  return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one)) : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
}

// With 30 of 1200 phrases shown this gives "Top 30 of 1200 listed phrases"; with all 12 of 12
// shown, "All 12 listed phrases".
QString TopPhrasesTitle(const ListedFrequencies& data) {
  const int64_t listed = data.listedPhrases();
  if (listed == 0) return QStringLiteral("Top phrases");
  if (static_cast<int64_t>(data.top.size()) == listed)
    return listed == 1 ? QStringLiteral("The listed phrase") : QStringLiteral("All %1 listed phrases").arg(listed);
  return QStringLiteral("Top %1 of %2 listed phrases").arg(data.top.size()).arg(listed);
}

QString RankFrequencyTitle(const ListedFrequencies& data) {
  if (data.byRank.empty()) return QStringLiteral("Frequency against rank");
  return QStringLiteral("Frequency against rank of %1").arg(Count(data.listedPhrases(), "listed phrase", "listed phrases"));
}

// 10 to the power k: in full up to ten thousand, then as a power.
QString DecadeText(int k) {
  // The cast cuts the fraction off, so the added half keeps a pow result just under a whole number
  // from losing one.
  if (k <= 4) return QString::number(static_cast<qlonglong>(std::pow(10, k) + 0.5));
  static const QChar kSuperscripts[] = {u'\u2070', u'\u00B9', u'\u00B2', u'\u00B3', u'\u2074',
                                        u'\u2075', u'\u2076', u'\u2077', u'\u2078', u'\u2079'};
  QString power;
  // k is at least 5 here, so its text has no sign and each digit picks its own superscript: 12
  // gives a raised 1 and a raised 2.
  for (QChar digit : QString::number(k)) power += kSuperscripts[digit.digitValue()];
  return QStringLiteral("10") + power;
}

void PaintHeading(QPainter& painter, const QRectF& title, const QString& text) {
  painter.setPen(kPlotInk);
  painter.setFont(PlotFontOf(PlotFont::kTitle));
  painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, title.width()));
}

void PaintNothingListed(QPainter& painter, const QRectF& title) {
  painter.setPen(kPlotMutedInk);
  painter.setFont(PlotFontOf(PlotFont::kLabel));
  painter.drawText(QRectF(title.left(), title.bottom() + kGapAfterTitle, title.width(), kTitleHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No phrases were listed."));
}

QRectF TitleOf(const QRectF& inner) { return QRectF(inner.left(), inner.top(), inner.width(), kTitleHeight); }

}  // namespace

TopPhrasesChartLayout LayOutTopPhrasesChart(const QRectF& area, const ListedFrequencies& data) {
  TopPhrasesChartLayout layout;
  const QRectF inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  layout.title = TitleOf(inner);
  // The labels and bars stay empty, and the row height below is not divided by zero rows.
  if (data.top.empty()) return layout;

  const QFontMetricsF labels(PlotFontOf(PlotFont::kLabel));
  const QFontMetricsF values(PlotFontOf(PlotFont::kSmall));
  double widestLabel = 0;
  // Starting at 1 keeps the division for the bar lengths from being one by zero.
  int32_t highest = 1;
  for (const ListedPhrase& p : data.top) {
    widestLabel = std::max(widestLabel, labels.horizontalAdvance(PlotText(p.phrase)));
    highest = std::max(highest, p.frequency);
  }
  // The inner max keeps the upper bound at or above the minimum, as std::clamp requires. At the
  // saved width of 900 the column can take up to 303.8 of the inner 868.
  const double labelWidth =
      std::clamp(std::ceil(widestLabel) + 2, kMinLabelWidth, std::max(kMinLabelWidth, inner.width() * kMaxLabelShare));
  const double baseline = inner.left() + labelWidth + kLabelGap;
  // No other frequency shown has more digits than the highest, so this leaves room for the number
  // after the longest bar.
  const double valueRoom = values.horizontalAdvance(QString::number(highest)) + kValueGap + 2;
  const double longest = std::max(1.0, inner.right() - valueRoom - baseline);

  const double top = layout.title.bottom() + kGapAfterTitle;
  // At the saved height of 640 the rows have 570 to share: 25 phrases keep the full 22 each, while
  // 30 get 19 each, with bars 13.3 high.
  const double rowHeight = std::min(kMaxRowHeight, (inner.bottom() - top) / static_cast<double>(data.top.size()));
  const double barHeight = std::max(1.0, rowHeight * kBarShare);
  for (size_t k = 0; k < data.top.size(); ++k) {
    const double rowTop = top + static_cast<double>(k) * rowHeight;
    layout.labels.emplace_back(inner.left(), rowTop, labelWidth, rowHeight);
    // `longest` is a double and comes first, so nothing is lost to integer division: 500 * 30 /
    // 120 gives 125. The minimum of 1 keeps a very rare phrase's bar visible.
    const double length = std::max(1.0, longest * data.top[k].frequency / highest);
    // Centres the bar in its row, in line with the label and the number, which are centred
    // vertically in the same row.
    layout.bars.emplace_back(baseline, rowTop + (rowHeight - barHeight) / 2, length, barHeight);
  }
  return layout;
}

void PaintTopPhrasesChart(QPainter& painter, const QRectF& area, const ListedFrequencies& data) {
  painter.save();
  painter.fillRect(area, kPlotBackground);
  const TopPhrasesChartLayout layout = LayOutTopPhrasesChart(area, data);
  PaintHeading(painter, layout.title, TopPhrasesTitle(data));
  if (data.top.empty()) {
    PaintNothingListed(painter, layout.title);
    painter.restore();
    return;
  }
  const QFont labelFont = PlotFontOf(PlotFont::kLabel);
  const QFont valueFont = PlotFontOf(PlotFont::kSmall);
  const QFontMetricsF labelMetrics(labelFont);
  for (size_t k = 0; k < data.top.size(); ++k) {
    const QRectF& label = layout.labels[k];
    const QRectF& bar = layout.bars[k];
    painter.setPen(kPlotInk);
    painter.setFont(labelFont);
    // The column's width is capped, so a long phrase is cut at its end to keep it from running out
    // over the left margin.
    painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                     labelMetrics.elidedText(PlotText(data.top[k].phrase), Qt::ElideRight, label.width()));
    painter.fillRect(bar, kPlotBar);
    painter.setPen(kPlotMutedInk);
    painter.setFont(valueFont);
    painter.drawText(QRectF(bar.right() + kValueGap, label.top(), area.right() - bar.right(), label.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(data.top[k].frequency));
  }
  // The common baseline of the bars.
  painter.setPen(QPen(kPlotInk, 1));
  // Half a pixel in, a line one pixel wide fills one column instead of blurring over two. It is
  // drawn after the bars so that they do not cover it.
  const double x = std::floor(layout.bars.front().left()) + 0.5;
  painter.drawLine(QPointF(x, layout.labels.front().top()), QPointF(x, layout.labels.back().bottom()));
  painter.restore();
}

// Maps both values by their logarithms. With ranks up to 10^3, rank 100 lies two thirds of the way
// along; with frequencies from 10^0 to 10^2, a frequency of 10 lies halfway up. Values under 1
// count as 1, since zero has no logarithm. The layout keeps both divisors at 1 or more.
QPointF RankFrequencyChartLayout::PointOf(double rank, double frequency) const {
  const double x = std::log10(std::max(1.0, rank)) / rankDecades;
  const double y = (std::log10(std::max(1.0, frequency)) - lowDecade) / (highDecade - lowDecade);
  const QRectF span = plot.adjusted(kPlotInset, kPlotInset, -kPlotInset, -kPlotInset);
  // The painter's y grows downwards, so higher frequencies are subtracted from the bottom.
  return QPointF(span.left() + x * span.width(), span.bottom() - y * span.height());
}

RankFrequencyChartLayout LayOutRankFrequencyChart(const QRectF& area, const ListedFrequencies& data) {
  RankFrequencyChartLayout layout;
  const QRectF inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  layout.title = TitleOf(inner);
  // In a saved chart the plot reaches from 88 to 876 across and from 62 to 580 down.
  layout.plot = QRectF(QPointF(inner.left() + kLeftAxisRoom, layout.title.bottom() + kGapAfterTitle + 8),
                       QPointF(inner.right() - 8, inner.bottom() - kBottomAxisRoom));
  if (data.byRank.empty()) return layout;
  const double ranks = static_cast<double>(data.byRank.size());
  // Only the two ends are read, which is enough because the list falls from front to back.
  const double highest = std::max(1, data.byRank.front());
  const double lowest = std::max(1, data.byRank.back());
  // 1000 ranks take 3 decades and 1001 take 4. A single rank has logarithm 0 and still gets one
  // decade, so that PointOf can divide by it.
  layout.rankDecades = std::max(1, static_cast<int>(std::ceil(std::log10(ranks) - kDecadeSlack)));
  // The slack is added here because the value is rounded down: a lowest frequency of 1000 must not
  // slip into the decade below. Frequencies from 3 to 450 give the decades 0 to 3.
  layout.lowDecade = static_cast<int>(std::floor(std::log10(lowest) + kDecadeSlack));
  // If every frequency is 10, both ends would be decade 1; the axis then runs from 1 to 2, so that
  // its span is not zero.
  layout.highDecade = std::max(layout.lowDecade + 1, static_cast<int>(std::ceil(std::log10(highest) - kDecadeSlack)));
  return layout;
}

void PaintRankFrequencyChart(QPainter& painter, const QRectF& area, const ListedFrequencies& data) {
  painter.save();
  painter.fillRect(area, kPlotBackground);
  const RankFrequencyChartLayout layout = LayOutRankFrequencyChart(area, data);
  PaintHeading(painter, layout.title, RankFrequencyTitle(data));
  if (data.byRank.empty()) {
    PaintNothingListed(painter, layout.title);
    painter.restore();
    return;
  }
  const QRectF& plot = layout.plot;
  const QFont numberFont = PlotFontOf(PlotFont::kSmall);
  const QPen gridPen(kPlotGrid, 1);
  const QPen axisPen(kPlotInk, 1);
  painter.setFont(numberFont);

  // Ranks: a line, a tick and a number at every decade, short ticks between.
  for (int k = 0; k <= layout.rankDecades; ++k) {
    const double decade = std::pow(10.0, k);
    // Only x is used, so the frequency passed along does not matter.
    const double x = std::floor(layout.PointOf(decade, 1).x()) + 0.5;
    painter.setPen(gridPen);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(axisPen);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kMajorTick));
    painter.setPen(kPlotMutedInk);
    painter.drawText(QRectF(x - 40, plot.bottom() + kMajorTick, 80, 16), Qt::AlignHCenter | Qt::AlignTop, DecadeText(k));
    painter.setPen(axisPen);
    // The last decade gets no short ticks, since twice its value already lies past the end of the
    // axis.
    for (int m = 2; m <= 9 && k < layout.rankDecades; ++m) {
      const double minor = layout.PointOf(m * decade, 1).x();
      painter.drawLine(QPointF(minor, plot.bottom()), QPointF(minor, plot.bottom() + kMinorTick));
    }
  }
  // Frequencies, likewise up the left.
  for (int k = layout.lowDecade; k <= layout.highDecade; ++k) {
    const double decade = std::pow(10.0, k);
    const double y = std::floor(layout.PointOf(1, decade).y()) + 0.5;
    painter.setPen(gridPen);
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(axisPen);
    painter.drawLine(QPointF(plot.left() - kMajorTick, y), QPointF(plot.left(), y));
    painter.setPen(kPlotMutedInk);
    // The box ends 4 left of the tick's outer end and is centred on the grid line.
    painter.drawText(QRectF(plot.left() - kMajorTick - 54, y - 8, 50, 16), Qt::AlignRight | Qt::AlignVCenter,
                     DecadeText(k));
    painter.setPen(axisPen);
    // As on the rank axis, the top decade has no short ticks above it.
    for (int m = 2; m <= 9 && k < layout.highDecade; ++m) {
      const double minor = layout.PointOf(1, m * decade).y();
      painter.drawLine(QPointF(plot.left() - kMinorTick, minor), QPointF(plot.left(), minor));
    }
  }
  // The axes come after the grid so that its faint lines do not cross over them.
  painter.setPen(axisPen);
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());

  painter.setPen(kPlotInk);
  painter.setFont(PlotFontOf(PlotFont::kLabel));
  // Starts under the numbers' boxes, which are 16 high, and ends 42 below the plot, within the 44
  // kept for this axis.
  painter.drawText(QRectF(plot.left(), plot.bottom() + kMajorTick + 16, plot.width(), 20), Qt::AlignCenter,
                   QStringLiteral("Rank"));
  // The inner save confines the turned coordinates to the axis name; without the matching restore
  // the curve would be drawn turned as well.
  painter.save();
  painter.translate(area.left() + kMargin + 8, plot.center().y());
  painter.rotate(-90);
  // After the quarter turn the box's width runs along the plot's height, and its origin is the
  // middle of the plot's left side.
  painter.drawText(QRectF(-plot.height() / 2, -10, plot.height(), 20), Qt::AlignCenter, QStringLiteral("Frequency"));
  painter.restore();

  // The frequencies fall in steps: ranks of equal frequency lie on one
  // level, so the line needs only each level's first and last rank, however
  // many phrases were listed.
  QPolygonF line;
  size_t first = 0;
  // r goes one past the last index so that the last level is closed too. The frequencies 9, 4, 4,
  // 4, 1 give the points (1, 9), (2, 4), (4, 4) and (5, 1).
  for (size_t r = 1; r <= data.byRank.size(); ++r) {
    if (r < data.byRank.size() && data.byRank[r] == data.byRank[first]) continue;
    const double frequency = data.byRank[first];
    line << layout.PointOf(static_cast<double>(first + 1), frequency);
    // A level held by one rank has the same first and last point, so it is added once.
    if (r - 1 > first) line << layout.PointOf(static_cast<double>(r), frequency);
    first = r;
  }
  painter.setPen(QPen(kPlotMark, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // A single point occurs only when one phrase was listed; a polyline needs two points to show
  // anything, so a dot stands in for it.
  if (line.size() == 1) {
    painter.setBrush(kPlotMark);
    painter.drawEllipse(line.front(), 3, 3);
  } else {
    painter.drawPolyline(line);
  }
  painter.restore();
}

void PaintChart(ChartKind kind, QPainter& painter, const QRectF& area, const ListedFrequencies& data) {
  if (kind == ChartKind::kTopPhrases) PaintTopPhrasesChart(painter, area, data);
  else PaintRankFrequencyChart(painter, area, data);
}

bool SaveChart(ChartKind kind, const ListedFrequencies& data, const QString& path, QString& error) {
  // The title goes into the SVG's own title element; a PNG is written without it.
  const QString title = kind == ChartKind::kTopPhrases ? TopPhrasesTitle(data) : RankFrequencyTitle(data);
  return SavePlotFile(path, kChartSize, title,
                      [kind, &data](QPainter& painter, const QRectF& area) { PaintChart(kind, painter, area, data); },
                      error);
}

}  // namespace quenlark
