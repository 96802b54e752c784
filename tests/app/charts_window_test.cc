// The charts window, opened with "Charts" after a count: the count's listed
// phrases on its two tabs, each chart saved as PNG or SVG through the save
// dialog, and a save that cannot be written told, not half done.
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "app/charts_window.h"
#include "app/file_dialog_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "app/support/main_window_driver.h"
#include "sources/path_utilities.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;
using namespace quenlark::app::testing;
using quenlark::testing::ScratchDir;

namespace {

QByteArray ReadBytes(const std::filesystem::path& path) {
  QFile file(Q(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class ChartsWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ScratchDir> dir_;
  std::unique_ptr<MainWindow> window_;

  // The charts window after a click on "Charts".
  ChartsWindow* OpenCharts() {
    QTest::mouseClick(Control<QPushButton>(*window_, "cmdCharts"), Qt::LeftButton);
    return window_->chartsWindow();
  }

 private slots:
  void initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false);
    dir_ = std::make_unique<ScratchDir>();
  }
  void cleanupTestCase() { dir_.reset(); }
  void init() {
    ResetDialogScripts();
    const auto story = dir_->Write("story.txt",
                                   "zulu saw the green hill far away.\nalpha saw the green hill far away.\n"
                                   "mike met the green hill far away.\n");
    window_ = StartMainWindow();
    QVERIFY(window_);
    ChooseInDialog(*window_, "cmdFile_0", Q(story));
    ClickCount(*window_);
  }
  void cleanup() {
    window_.reset();
    ResetDialogScripts();
  }

  // The window holds the count's listed phrases as the report lists them,
  // and keeps them when the main window's box is cleared.
  void theChartsShowTheListedPhrases() {
    ChartsWindow* charts = OpenCharts();
    QVERIFY(charts);
    QVERIFY(charts->isVisible());
    QCOMPARE(charts->windowTitle(), QStringLiteral("Charts"));
    auto* tabs = Control<QTabWidget>(*charts, "tabCharts");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Top 25 phrases"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Frequency by rank"));
    QCOMPARE(charts->data().top.size(), size_t{2});
    QCOMPARE(ToQString(charts->data().top[0].phrase), QStringLiteral("the green hill far away"));
    QCOMPARE(ToQString(charts->data().top[1].phrase), QStringLiteral("saw the green hill far away"));
    QCOMPARE(charts->data().byRank, (std::vector<int32_t>{3, 2}));

    QTest::mouseClick(Control<QPushButton>(*window_, "cmdClearOutput"), Qt::LeftButton);
    QCOMPARE(charts->data().byRank.size(), size_t{2});
    // A new count closes it; the next click opens another, which a second
    // click brings forward.
    QPointer<ChartsWindow> first = charts;
    ChooseInDialog(*window_, "cmdFile_0", Q(dir_->path() / "story.txt"));
    ClickCount(*window_);
    QVERIFY(!first);  // the count closed it
    QVERIFY(OpenCharts());
    QCOMPARE(OpenCharts(), window_->chartsWindow());
  }

  // Each tab's button saves its chart at its saved size, as the name's
  // extension says or as the type chosen for a name without one.
  void eachChartIsSaved_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    QTest::newRow("bars as PNG") << "cmdSaveTopPhrasesChart" << "top.png" << 0 << "top.png";
    QTest::newRow("bars as SVG by type") << "cmdSaveTopPhrasesChart" << "top" << 1 << "top.svg";
    QTest::newRow("ranks as SVG") << "cmdSaveRankFrequencyChart" << "ranks.svg" << 0 << "ranks.svg";
    QTest::newRow("ranks as PNG by type") << "cmdSaveRankFrequencyChart" << "ranks" << 0 << "ranks.png";
  }
  void eachChartIsSaved() {
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(int, type);
    QFETCH(QString, written);
    ChartsWindow* charts = OpenCharts();
    QVERIFY(charts);
    auto* tabs = Control<QTabWidget>(*charts, "tabCharts");
    auto* save = Control<QPushButton>(*charts, button.toLatin1().constData());
    QVERIFY(save);
    tabs->setCurrentWidget(save->parentWidget());
    QVERIFY(save->isVisible());

    ScratchDir out;
    FileDialogService::SetNextPaths({PathToText(out.path() / typed.toStdString())});
    FileDialogService::SetNextFilters({type});
    QTest::mouseClick(save, Qt::LeftButton);
    const QByteArray bytes = ReadBytes(out.path() / written.toStdString());
    QVERIFY2(!bytes.isEmpty(), qPrintable(ShownTitles()));
    if (written.endsWith(QStringLiteral(".png"))) {
      QCOMPARE(QImage::fromData(bytes, "PNG").size(), kChartSize);
    } else {
      QVERIFY(bytes.startsWith("<?xml"));
      QVERIFY(bytes.contains("<svg"));
    }
    QCOMPARE(int(std::distance(std::filesystem::directory_iterator(out.path()), {})), 1);
    QVERIFY(MessageService::AllShown().empty());
  }

  // A cancelled dialog writes nothing; a folder that does not exist is
  // told, and nothing is written.
  void aSaveThatCannotBeWrittenIsTold() {
    ChartsWindow* charts = OpenCharts();
    QVERIFY(charts);
    auto* save = Control<QPushButton>(*charts, "cmdSaveTopPhrasesChart");
    FileDialogService::SetNextPaths({Text()});
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(MessageService::AllShown().empty());

    ScratchDir out;
    FileDialogService::SetNextPaths({PathToText(out.path() / "missing" / "top.png")});
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(CountShown(QStringLiteral("Save chart")), 1);
    QVERIFY(!std::filesystem::exists(out.path() / "missing"));
  }
};

QUENLARK_APP_TEST_MAIN(ChartsWindowTest)
#include "charts_window_test.moc"
