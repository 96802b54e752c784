// Saving any plot: a file name the plots cannot be saved under is refused
// with a message and leaves the folder as it was; a save replaces an
// earlier file whole.
#include "plots/plot_file.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSvgRenderer>
#include <filesystem>
#include <functional>

#include "plots/dispersion_plot.h"
#include "plots/phrase_charts.h"
#include "plots/support/plot_test_support.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::NamesIn;
using testing::Q;
using testing::ReadBytes;
using testing::ScratchDir;

using Saver = std::function<bool(const QString& path, QString& error)>;

// The name goes into SCOPED_TRACE, so a failing expectation inside the shared loops tells which
// kind of plot was being saved.
struct NamedSaver {
  const char* name;
  Saver save;
};

// The three plots are wrapped behind one signature, so both tests below put each of them through
// the same cases. The lambdas capture nothing: they name the two static objects directly, which
// outlive the returned vector. With plain locals they would not compile without a capture.
std::vector<NamedSaver> EverySaver() {
  static const Dispersion dispersion = [] {
    Dispersion d;
    d.phrase = T("green hill");
    DispersionPart part;
    part.label = T("a.txt");
    part.words = 10;
    part.occurrences = 1;
    part.positions = {0.5};
    d.parts = {part};
    return d;
  }();
  // The ranks run from the most frequent down, and rank 1 has the same frequency, 3, as the top
  // phrase.
  static const ListedFrequencies counted = [] {
    ListedFrequencies data;
    data.top = {{T("green hill"), 3}};
    data.byRank = {3, 1};
    return data;
  }();
  return {
      {"dispersion plot", [](const QString& p, QString& e) { return SaveDispersionPlot(dispersion, p, e); }},
      {"top phrases", [](const QString& p, QString& e) { return SaveChart(ChartKind::kTopPhrases, counted, p, e); }},
      {"rank/frequency",
       [](const QString& p, QString& e) { return SaveChart(ChartKind::kRankFrequency, counted, p, e); }},
  };
}

TEST(PlotFile, NamesThatCannotBeSavedAreRefusedAndLeaveTheFolderAsItWas) {
  struct Case {
    const char* name;
    const char* path;
    const char* message;  // part of the error text
  };
  const Case cases[] = {
      {"another picture format", "plot.jpg", "must end in .png or .svg"},
      {"no extension", "plot", "must end in .png or .svg"},
      {"an extension only in the folder's name", "pictures.png/plot", "must end in .png or .svg"},
      {"a folder that does not exist, PNG", "missing/plot.png", "does not exist"},
      {"a folder that does not exist, SVG", "missing/plot.svg", "does not exist"},
      {"a folder of that name", "pictures.png", "is a folder"},
      {"an earlier file under a refused name", "kept.jpg", "must end in .png or .svg"},
  };
  for (const NamedSaver& saver : EverySaver()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(saver.name) + ": " + c.name);
      ScratchDir scratch;
      // This folder serves two cases: "pictures.png/plot" has the extension in its parent's name
      // and not in its own, while "pictures.png" has a good extension but names a folder.
      std::filesystem::create_directory(scratch.path() / "pictures.png");
      scratch.Write("kept.jpg", "earlier");
      // Taken after the set-up and before the save, so that any name added or lost later is the
      // saver's doing.
      const std::set<std::string> before = NamesIn(scratch.path());
      QString error;
      EXPECT_FALSE(saver.save(Q(scratch.path() / c.path), error));
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
      EXPECT_EQ(NamesIn(scratch.path()), before);
      // NamesIn does not look into subfolders, so a file left by the "pictures.png/plot" case
      // would show here and not in the comparison above.
      EXPECT_TRUE(NamesIn(scratch.path() / "pictures.png").empty());
      EXPECT_EQ(ReadBytes(scratch.path() / "kept.jpg"), "earlier");
    }
  }
}

// The earlier file is replaced by a whole picture, through no file left
// beside it.
TEST(PlotFile, ASaveReplacesAnEarlierFileWhole) {
  for (const NamedSaver& saver : EverySaver()) {
    SCOPED_TRACE(saver.name);
    ScratchDir scratch;
    const auto png = scratch.Write("plot.png", "earlier");
    const auto svg = scratch.Write("plot.svg", "earlier");
    QString error;
    ASSERT_TRUE(saver.save(Q(png), error)) << error.toStdString();
    ASSERT_TRUE(saver.save(Q(svg), error)) << error.toStdString();
    // The format is named, and the old text "earlier" is no PNG, so a file left unreplaced gives a
    // null image.
    EXPECT_FALSE(QImage(Q(png), "PNG").isNull());
    EXPECT_TRUE(QSvgRenderer(Q(svg)).isValid());
    // Exactly the two names: a temporary file left beside the pictures would make the sets differ.
    EXPECT_EQ(NamesIn(scratch.path()), (std::set<std::string>{"plot.png", "plot.svg"}));
  }
}

}  // namespace
}  // namespace quenlark
