// The charts of a count as saved: bars in proportion to the frequencies,
// the rank/frequency line where the ranks put it, the texts in the SVG.
#include "plots/phrase_charts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <cmath>

#include "plots/support/plot_test_support.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::DarkestNear;
using testing::Q;
using testing::ReadBytes;
using testing::ScratchDir;

// 200 listed phrases in Zipf's shape, 1000 / rank: many share the low
// frequencies, as in a real count.
ListedFrequencies ZipfCount() {
  ListedFrequencies data;
  for (int32_t rank = 1; rank <= 200; ++rank) data.byRank.push_back(1000 / rank);
  data.top = {{T("green hill"), 1000}, {T("rock & roll"), 500}, {T("once upon a time"), 333}};
  return data;
}

ListedFrequencies OnePhrase() {
  ListedFrequencies data;
  data.byRank = {7};
  data.top = {{T("green hill"), 7}};
  return data;
}

QImage SavedPng(ChartKind kind, const ListedFrequencies& data, const ScratchDir& scratch) {
  QString error;
  const QString path = Q(scratch.path() / "chart.png");
  EXPECT_TRUE(SaveChart(kind, data, path, error)) << error.toStdString();
  QImage image;
  EXPECT_TRUE(image.load(path, "PNG"));
  EXPECT_EQ(image.size(), kChartSize);
  return image;
}

constexpr int kDark = 170;   // bars and line; the grid and the white ground are lighter
constexpr int kWhite = 245;  // nothing drawn

TEST(PhraseCharts, TopPhrasesBarsAreInProportionToTheFrequencies) {
  ScratchDir scratch;
  const ListedFrequencies data = ZipfCount();
  const QImage image = SavedPng(ChartKind::kTopPhrases, data, scratch);
  const TopPhrasesChartLayout layout = LayOutTopPhrasesChart(QRectF(QPointF(0, 0), QSizeF(kChartSize)), data);
  ASSERT_EQ(layout.bars.size(), 3u);
  const QRectF& longest = layout.bars[0];
  EXPECT_GT(longest.width(), kChartSize.width() / 3);
  for (size_t k = 0; k < layout.bars.size(); ++k) {
    const QRectF& bar = layout.bars[k];
    const double share = static_cast<double>(data.top[k].frequency) / data.top[0].frequency;
    EXPECT_NEAR(bar.width(), longest.width() * share, 1) << k;
    // The bar is drawn up to near its end, and a row is empty well past it
    // (beyond its frequency's number).
    EXPECT_LT(DarkestNear(image, QPointF(bar.left() + bar.width() * 0.95, bar.center().y()), 0), kDark) << k;
    if (k > 0) {
      EXPECT_GT(DarkestNear(image, QPointF(longest.left() + longest.width() * 0.9, bar.center().y()), 0), kWhite)
          << k;
    }
  }
}

TEST(PhraseCharts, RankFrequencyLinePassesThroughEveryRanksFrequency) {
  struct Case {
    const char* name;
    ListedFrequencies data;
    std::vector<int32_t> ranks;     // the line passes over these ranks' frequencies
    std::vector<QPointF> offLine;   // (rank, frequency) where nothing is drawn
  };
  const Case cases[] = {
      {"a Zipf count", ZipfCount(), {1, 2, 3, 10, 45, 150, 200}, {{30, 900}, {3, 20}, {150, 300}}},
      {"one phrase, a dot", OnePhrase(), {1}, {{5, 7}, {3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const QImage image = SavedPng(ChartKind::kRankFrequency, c.data, scratch);
    const RankFrequencyChartLayout layout =
        LayOutRankFrequencyChart(QRectF(QPointF(0, 0), QSizeF(kChartSize)), c.data);
    // Whole decades around all the data.
    EXPECT_GE(std::pow(10, layout.rankDecades), static_cast<double>(c.data.byRank.size()));
    EXPECT_LE(std::pow(10, layout.lowDecade), c.data.byRank.back());
    EXPECT_GE(std::pow(10, layout.highDecade), c.data.byRank.front());
    for (int32_t rank : c.ranks) {
      const QPointF at = layout.PointOf(rank, c.data.byRank[static_cast<size_t>(rank - 1)]);
      EXPECT_TRUE(layout.plot.adjusted(-1, -1, 1, 1).contains(at)) << rank;
      EXPECT_LT(DarkestNear(image, at), kDark) << "rank " << rank;
    }
    for (QPointF off : c.offLine)
      EXPECT_GT(DarkestNear(image, layout.PointOf(off.x(), off.y())), kWhite) << off.x() << ", " << off.y();
  }
}

TEST(PhraseCharts, SavedSvgsAreValidAndHoldTheirTexts) {
  struct Case {
    const char* name;
    ChartKind kind;
    ListedFrequencies data;
    std::vector<const char*> texts;
  };
  const Case cases[] = {
      {"top phrases",
       ChartKind::kTopPhrases,
       ZipfCount(),
       {"Top 3 of 200 listed phrases", "green hill", "rock &amp; roll", "once upon a time", "1000", "500", "333"}},
      {"rank and frequency",
       ChartKind::kRankFrequency,
       ZipfCount(),
       {"Frequency against rank of 200 listed phrases", "Rank", "Frequency", ">1<", ">10<", ">100<", ">1000<"}},
      {"top phrases of a count that listed nothing", ChartKind::kTopPhrases, {}, {"No phrases were listed."}},
      {"ranks of a count that listed nothing", ChartKind::kRankFrequency, {}, {"No phrases were listed."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    const auto path = scratch.path() / "chart.svg";
    QString error;
    ASSERT_TRUE(SaveChart(c.kind, c.data, Q(path), error)) << error.toStdString();
    QSvgRenderer renderer(Q(path));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(kChartSize)));
    const std::string svg = ReadBytes(path);
    for (const char* text : c.texts) EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace quenlark
