// The dispersion plot as saved: a tick where each occurrence is, every
// strip readable however many files, the phrase and labels as SVG text.
#include "plots/dispersion_plot.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <algorithm>

#include "plots/plot_file.h"
#include "plots/support/plot_test_support.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::DarkestNear;
using testing::NamesIn;
using testing::Q;
using testing::ReadBytes;
using testing::ScratchDir;

DispersionPart Part(const char* label, int64_t words, std::vector<double> positions) {
  DispersionPart part;
  part.label = T(label);
  part.words = words;
  part.occurrences = static_cast<int64_t>(positions.size());
  part.perThousandWords = 1000.0 * static_cast<double>(part.occurrences) / static_cast<double>(words);
  part.positions = std::move(positions);
  return part;
}

// Three files: one with an occurrence in its middle, one with two placed
// unevenly (a plot drawn mirrored or with its strips swapped differs), one
// without any. Mark-up characters in the names must survive into SVG.
Dispersion ThreeFiles() {
  Dispersion d;
  d.phrase = T("rock & roll");
  d.parts = {Part("a<b>.txt", 400, {0.5}), Part("second.txt", 800, {0.1, 0.7}), Part("empty.txt", 300, {})};
  for (const DispersionPart& p : d.parts) {
    d.totalWords += p.words;
    d.totalOccurrences += p.occurrences;
  }
  d.dp = 0.123;
  return d;
}

constexpr int kDark = 110;  // the ticks' blue is darker; the guide lines and the bar far lighter

TEST(DispersionPlot, SavedPngHasATickAtEachPositionAndNowhereElse) {
  ScratchDir scratch;
  const Dispersion d = ThreeFiles();
  QString error;
  ASSERT_TRUE(SaveDispersionPlot(d, Q(scratch.path() / "plot.png"), error)) << error.toStdString();
  QImage image;
  ASSERT_TRUE(image.load(Q(scratch.path() / "plot.png"), "PNG"));
  const QSize size = DispersionPlotSize(d, kDispersionPlotWidth);
  EXPECT_EQ(image.size(), size);
  EXPECT_EQ(NamesIn(scratch.path()), std::set<std::string>{"plot.png"});

  const DispersionPlotLayout layout = LayOutDispersionPlot(QRectF(QPointF(0, 0), QSizeF(size)), d);
  ASSERT_EQ(layout.strips.size(), d.parts.size());
  // 0.5 and the other places sampled lie off the quarter lines but for
  // 0.5, which has one: a guide line must not pass for a tick.
  const double sampled[] = {0.1, 0.3, 0.5, 0.7, 0.9};
  for (size_t k = 0; k < d.parts.size(); ++k) {
    const QRectF& strip = layout.strips[k];
    for (double place : sampled) {
      const bool ticked = std::count(d.parts[k].positions.begin(), d.parts[k].positions.end(), place) > 0;
      // Above the bar, where only a tick is drawn.
      const QPointF at(strip.left() + place * strip.width(), strip.top() + 3);
      EXPECT_EQ(DarkestNear(image, at) < kDark, ticked) << "part " << k << " at " << place;
    }
  }
}

TEST(DispersionPlot, SavedSvgIsValidAndHoldsThePhraseAndTheLabelsAsText) {
  ScratchDir scratch;
  const Dispersion d = ThreeFiles();
  QString error;
  // The extension is recognised in any case.
  const auto path = scratch.path() / "Plot.SVG";
  ASSERT_TRUE(SaveDispersionPlot(d, Q(path), error)) << error.toStdString();
  QSvgRenderer renderer(Q(path));
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(DispersionPlotSize(d, kDispersionPlotWidth))));
  const std::string svg = ReadBytes(path);
  for (const char* text : {"rock &amp; roll", "a&lt;b&gt;.txt", "second.txt", "empty.txt", "2.50 per 1000 words",
                           "0.00 per 1000 words", "DP = 0.123", "3 occurrences in 1500 words of 3 files"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
}

// Strips keep their height: a long folder makes a taller plot that still
// holds every strip.
TEST(DispersionPlot, StripsKeepTheirHeightAsTheFolderGrows) {
  Dispersion one;
  one.parts = {Part("only.txt", 100, {0.2})};
  Dispersion many;
  for (int k = 0; k < 200; ++k) many.parts.push_back(Part("file.txt", 100, {0.2}));

  const QSize oneSize = DispersionPlotSize(one, 600);
  const QSize manySize = DispersionPlotSize(many, 600);
  const DispersionPlotLayout oneLayout = LayOutDispersionPlot(QRectF(QPointF(0, 0), QSizeF(oneSize)), one);
  const DispersionPlotLayout manyLayout = LayOutDispersionPlot(QRectF(QPointF(0, 0), QSizeF(manySize)), many);
  ASSERT_EQ(manyLayout.strips.size(), 200u);
  EXPECT_EQ(manySize.width(), 600);
  EXPECT_GE(oneLayout.strips[0].height(), 20);
  for (const QRectF& strip : manyLayout.strips) {
    EXPECT_DOUBLE_EQ(strip.height(), oneLayout.strips[0].height());
    EXPECT_GT(strip.width(), 300);
  }
  for (size_t k = 1; k < manyLayout.strips.size(); ++k)
    EXPECT_GE(manyLayout.strips[k].top(), manyLayout.strips[k - 1].bottom());
  EXPECT_LE(manyLayout.scale.bottom(), manySize.height());
}

// A folder of thousands of files is too tall for a PNG made in memory, not
// for an SVG.
TEST(DispersionPlot, AVeryLongFolderIsSavedAsSvgButRefusedAsPng) {
  ScratchDir scratch;
  Dispersion d;
  d.phrase = T("green hill");
  for (int k = 0; k < 2000; ++k) d.parts.push_back(Part("file.txt", 100, {0.5}));
  ASSERT_GT(DispersionPlotSize(d, kDispersionPlotWidth).height(), kMaxPngHeight);

  QString error;
  EXPECT_FALSE(SaveDispersionPlot(d, Q(scratch.path() / "plot.png"), error));
  EXPECT_TRUE(error.contains(QStringLiteral("SVG"))) << error.toStdString();
  EXPECT_TRUE(NamesIn(scratch.path()).empty());

  error.clear();
  ASSERT_TRUE(SaveDispersionPlot(d, Q(scratch.path() / "plot.svg"), error)) << error.toStdString();
  EXPECT_TRUE(QSvgRenderer(Q(scratch.path() / "plot.svg")).isValid());
}

}  // namespace
}  // namespace quenlark
