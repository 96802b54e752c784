/*
 * Lays the plot out from fixed row heights and measured label widths, then draws from that layout,
 * in which labels[k] and strips[k] belong to parts[k]. DispersionPlotSize adds up the same heights
 * without making a layout, so a change to the vertical arrangement has to be made in both. Saving
 * asks for that size and passes the painting on to SavePlotFile as a callback.
 */
#include "plots/dispersion_plot.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "plots/plot_file.h"
#include "plots/plot_style.h"

namespace quenlark {
namespace {

constexpr double kMargin = 16;
constexpr double kTitleHeight = 42;  // the phrase's line and the figures' line
constexpr double kGapAfterTitle = 10;
constexpr double kStripHeight = 34;  // one part's row: two lines of label
constexpr double kStripInset = 4;    // the ticks stop short of the next row
constexpr double kScaleHeight = 22;
constexpr double kLabelGap = 12;
constexpr double kMinLabelWidth = 90;
constexpr double kMaxLabelShare = 0.4;  // of the width, so that long names leave the strips room
constexpr double kBarHeight = 4;

QString RateText(const DispersionPart& part) {
  return QStringLiteral("%1 per 1000 words").arg(part.perThousandWords, 0, 'f', 2);
}

// A single part leaves the file count out: 3 occurrences in one text of 1200 words read "3
// occurrences in 1200 words", followed by the DP figure.
QString FiguresText(const Dispersion& d) {
  QString text = d.totalOccurrences == 1 ? QStringLiteral("1 occurrence")
                                         : QStringLiteral("%1 occurrences").arg(d.totalOccurrences);
  text += QStringLiteral(" in %1 words").arg(d.totalWords);
  if (d.parts.size() > 1) text += QStringLiteral(" of %1 files").arg(d.parts.size());
  text += QStringLiteral("   DP = %1").arg(d.dp, 0, 'f', 3);
  return text;
}

// Parts (one room for the message of a plot with none).
size_t Rows(const Dispersion& d) { return std::max<size_t>(d.parts.size(), 1); }

// Measures in the same two fonts the painter uses for the name and the rate. In a plot 900 wide,
// 868 remain inside the margins, so the column grows to 347.2 at most and longer names are elided
// when drawn.
double LabelWidth(const Dispersion& d, double width) {
  const QFontMetricsF names(PlotFontOf(PlotFont::kLabel));
  const QFontMetricsF rates(PlotFontOf(PlotFont::kSmall));
  double widest = 0;
  for (const DispersionPart& part : d.parts)
    widest = std::max({widest, names.horizontalAdvance(PlotText(part.label)), rates.horizontalAdvance(RateText(part))});
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow: a width of 200 would give 80 against the minimum of 90.
  return std::clamp(std::ceil(widest) + 2, kMinLabelWidth, std::max(kMinLabelWidth, width * kMaxLabelShare));
}

// A vertical line lands on one pixel column when it stands on the column's middle.
double OnPixel(double x) { return std::floor(x) + 0.5; }

// Measures with the font the painter has at the moment, so the caller must set the font first.
void DrawElided(QPainter& painter, const QRectF& rect, int flags, const QString& text, Qt::TextElideMode mode) {
  const QString shown = QFontMetricsF(painter.font()).elidedText(text, mode, rect.width());
  painter.drawText(rect, flags, shown);
}

}  // namespace

DispersionPlotLayout LayOutDispersionPlot(const QRectF& area, const Dispersion& dispersion) {
  DispersionPlotLayout layout;
  const QRectF inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  layout.title = QRectF(inner.left(), inner.top(), inner.width(), kTitleHeight);
  const double labelWidth = LabelWidth(dispersion, inner.width());
  // The strips get what the label column and the gap leave over, but at least one unit, so that a
  // narrow area cannot turn them inside out.
  const double stripLeft = inner.left() + labelWidth + kLabelGap;
  // Room on the right for the half of the last scale number past the strip.
  const double stripRight = std::max(stripLeft + 1, inner.right() - 12);
  double top = layout.title.bottom() + kGapAfterTitle;
  for (size_t k = 0; k < dispersion.parts.size(); ++k, top += kStripHeight) {
    layout.labels.emplace_back(inner.left(), top, labelWidth, kStripHeight);
    // The rows touch each other; the inset at both ends leaves ticks 26 high in a row of 34.
    layout.strips.emplace_back(QPointF(stripLeft, top + kStripInset),
                               QPointF(stripRight, top + kStripHeight - kStripInset));
  }
  // Keeps the row that Rows counts for a plot without parts, so that the scale stands where
  // DispersionPlotSize expects it.
  if (dispersion.parts.empty()) top += kStripHeight;
  layout.scale = QRectF(QPointF(stripLeft, top), QPointF(stripRight, top + kScaleHeight));
  return layout;
}

QSize DispersionPlotSize(const Dispersion& dispersion, int width) {
  // Three parts need 32 + 42 + 10 + 102 + 22 = 208.
  const double height = 2 * kMargin + kTitleHeight + kGapAfterTitle + Rows(dispersion) * kStripHeight + kScaleHeight;
  return QSize(width, static_cast<int>(std::ceil(height)));
}

void PaintDispersionPlot(QPainter& painter, const QRectF& area, const Dispersion& dispersion) {
  painter.save();
  painter.fillRect(area, kPlotBackground);
  const DispersionPlotLayout layout = LayOutDispersionPlot(area, dispersion);

  // Title: the phrase, then its figures.
  const QRectF phraseLine(layout.title.topLeft(), QSizeF(layout.title.width(), 22));
  const QRectF figuresLine(phraseLine.bottomLeft(), QSizeF(layout.title.width(), layout.title.height() - 22));
  painter.setPen(kPlotInk);
  painter.setFont(PlotFontOf(PlotFont::kTitle));
  DrawElided(painter, phraseLine, Qt::AlignLeft | Qt::AlignVCenter, PlotText(dispersion.phrase), Qt::ElideRight);
  painter.setPen(kPlotMutedInk);
  painter.setFont(PlotFontOf(PlotFont::kLabel));
  DrawElided(painter, figuresLine, Qt::AlignLeft | Qt::AlignVCenter, FiguresText(dispersion), Qt::ElideRight);

  const QRectF& scale = layout.scale;
  // Places outside 0 to 1 land on the nearer edge of the strip.
  auto xOf = [&scale](double position) { return scale.left() + std::clamp(position, 0.0, 1.0) * scale.width(); };

  if (dispersion.parts.empty()) {
    // The scale lies below the one reserved row, so the message goes one row height above it,
    // still in the pen and font of the figures line.
    painter.drawText(QRectF(scale.left(), scale.top() - kStripHeight, scale.width(), kStripHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No text was searched."));
  } else {
    // Faint quarter lines through every strip help to read a place off.
    painter.setPen(QPen(kPlotGrid, 1));
    const double gridTop = layout.strips.front().top();
    const double gridBottom = layout.strips.back().bottom();
    // Five lines, at 0, 1/4, 1/2, 3/4 and 1. They are drawn before the bars and ticks, which
    // therefore lie on top.
    for (int q = 0; q <= 4; ++q) {
      const double x = OnPixel(xOf(q / 4.0));
      painter.drawLine(QPointF(x, gridTop), QPointF(x, gridBottom));
    }
  }

  // The flat cap ends a tick exactly at the strip's edges; other caps would reach past them.
  const QPen tickPen(kPlotMark, 1, Qt::SolidLine, Qt::FlatCap);
  for (size_t k = 0; k < dispersion.parts.size(); ++k) {
    const DispersionPart& part = dispersion.parts[k];
    const QRectF& label = layout.labels[k];
    const QRectF& strip = layout.strips[k];
    // The name and the rate each get 15 of the row's 34, one in the upper half and one in the
    // lower.
    const QRectF nameLine(label.left(), label.top() + 2, label.width(), label.height() / 2 - 2);
    const QRectF rateLine(label.left(), label.center().y(), label.width(), label.height() / 2 - 2);
    painter.setPen(kPlotInk);
    painter.setFont(PlotFontOf(PlotFont::kLabel));
    // A file's name keeps its start and its extension.
    DrawElided(painter, nameLine, Qt::AlignLeft | Qt::AlignVCenter, PlotText(part.label), Qt::ElideMiddle);
    painter.setPen(kPlotMutedInk);
    painter.setFont(PlotFontOf(PlotFont::kSmall));
    DrawElided(painter, rateLine, Qt::AlignLeft | Qt::AlignVCenter, RateText(part), Qt::ElideRight);

    // The bar runs along the middle of the strip and is painted before the ticks, so that they
    // cross it visibly.
    painter.fillRect(QRectF(strip.left(), strip.center().y() - kBarHeight / 2, strip.width(), kBarHeight), kPlotStrip);
    painter.setPen(tickPen);
    for (double position : part.positions) {
      // std::clamp passes a NaN through, so it has to be left out here; infinities are left out
      // too instead of being drawn at an edge.
      if (!std::isfinite(position)) continue;
      // In a strip from 100 that is 600 wide, place 0.5 gives x = 400.5. Occurrences that fall in
      // the same pixel column share one tick.
      const double x = OnPixel(xOf(position));
      painter.drawLine(QPointF(x, strip.top()), QPointF(x, strip.bottom()));
    }
  }

  painter.setPen(kPlotMutedInk);
  painter.setFont(PlotFontOf(PlotFont::kSmall));
  // The percentages are drawn for a plot without parts as well.
  for (int q = 0; q <= 4; ++q) {
    const double x = xOf(q / 4.0);
    painter.drawText(QRectF(x - 30, scale.top(), 60, scale.height()), Qt::AlignCenter,
                     QStringLiteral("%1%").arg(q * 25));
  }
  // This width comes out as that of the label column, so the caption stands under the labels and
  // is elided before it reaches the scale.
  const QRectF caption(area.left() + kMargin, scale.top(), scale.left() - kLabelGap - area.left() - kMargin,
                       scale.height());
  DrawElided(painter, caption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Place in the text"), Qt::ElideRight);
  painter.restore();
}

bool SaveDispersionPlot(const Dispersion& dispersion, const QString& path, QString& error) {
  const QSize size = DispersionPlotSize(dispersion, kDispersionPlotWidth);
  return SavePlotFile(path, size, QStringLiteral("Dispersion of \"%1\"").arg(PlotText(dispersion.phrase)),
                      [&dispersion](QPainter& painter, const QRectF& area) {
                        // The reference to the dispersion stays valid because SavePlotFile calls
                        // the painter before it returns.
                        PaintDispersionPlot(painter, area, dispersion);
                      },
                      error);
}

}  // namespace quenlark
